#pragma once

#include <QByteArray>
#include <QPicture>

// The metafile buffer a picture of so many bytes starts with: 32,768 bytes
// up to 32,768, twice the picture below 1,073,741,823, else 2,147,483,647.
// Only a hint: the metafile grows as it needs.
qint64 metafileBufferSize(qint64 pictureBytes);

// The picture as enhanced-metafile bytes, drawn on a device of 4/3 of its
// bounding rectangle (pixels of the 96-dpi reference device, so that a
// picture point is a point) and clipped to it; empty for a picture with
// nothing to draw. Needs the application object and the GUI thread.
QByteArray pictureToMetafile(const QPicture &picture);

// The same drawing as Windows-metafile bytes (EmfToWmfConverter), the
// enhanced metafile carried in its comment records; empty when the
// conversion fails.
QByteArray pictureToWindowsMetafile(const QPicture &picture);
// The same for a file: with the placeable header that gives its size.
QByteArray pictureToWindowsMetafileFile(const QPicture &picture);
