#pragma once

#include <QString>

class QDataStream;

// The short header of the program's own clipboard and in-memory formats:
// int32 magic, the format's MIME text as a QString, int32 stream version.
// No file version and no pad; what follows belongs to each format.
struct ClipboardHeader
{
    // The longest MIME text a reader accepts, in UTF-16 bytes.
    static constexpr int MaxMimeBytes = 1024;

    // Sets the stream to the written stream version, then writes the header.
    static void write(QDataStream &out, const QString &mime);
    // Reads the header and answers whether its magic and MIME text equal the
    // expected ones; the stream then takes the header's stream version when
    // it is not above the highest a reader takes. A MIME length that is odd,
    // above MaxMimeBytes or past the data does not match and allocates
    // nothing.
    static bool check(QDataStream &in, const QString &mime);
};
