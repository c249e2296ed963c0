#pragma once

#include <QtGlobal>

class QByteArray;
class QPicture;

// Whether recorded picture bytes (QPicture's own format) may be played.
// QPicture::play trusts its bytes: a count read from them is allocated
// before anything is checked, a path or a clip region is walked as long as
// it says, a nested picture recurses, an enumeration indexes tables. So
// before a picture from outside is played, its commands are walked here as
// the player would read them, and it is played only when every command is
// one the player reads safely:
// - the header is intact (tag, check sum, a format of stream version 17 to
//   19, the ones this Qt and the versions before it since 5.6 write);
// - each command takes exactly the bytes its length says, so the player's
//   reading and the command lengths agree;
// - counts of points, path elements, dash entries, gradient stops, font
//   families and clip rectangles fit in the command, and in fixed limits;
// - coordinates, sizes and factors are finite and at most 2^30;
// - enumerations (pen, brush, gradient, colour, clip and composition
//   values) are ones Qt knows;
// - embedded images are PNG within ImageStreamBounds' pixel limit;
// - no nested picture; saves and restores balanced and at most 64 deep.
// Anything else, including commands the player would skip, makes the
// picture unplayable; it is kept, just not drawn.
namespace PictureBytesCheck {

bool isPlayable(const char *data, qint64 size);
bool isPlayable(const QByteArray &bytes);
bool isPlayable(const QPicture &picture);

} // namespace PictureBytesCheck
