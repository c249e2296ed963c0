#pragma once

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

#include <algorithm>
#include <random>

// The damage the document fuzz tests do to good files.

inline void putBigEndian(QByteArray &bytes, int at, quint32 value, int width)
{
    for (int i = 0; i < width && at + i < bytes.size(); ++i)
        bytes[at + i] = char(value >> (8 * (width - 1 - i)));
}

// One to eight changes: bytes flipped or set, counts and words forged
// (from words, as int32 or int16), pieces cut out, repeated or the file
// cut short. With focusBytes, half the changes land in the file's first
// focusBytes bytes, where headers and counts are.
inline QByteArray mutateBytes(QByteArray bytes, std::mt19937 &rng, const QVector<quint32> &words,
                              int focusBytes = 0)
{
    std::uniform_int_distribution<int> changes(1, 8);
    const int n = changes(rng);
    for (int k = 0; k < n && !bytes.isEmpty(); ++k) {
        int span = bytes.size();
        if (focusBytes > 0 && rng() % 2)
            span = std::min(span, focusBytes);
        const int at = std::uniform_int_distribution<int>(0, span - 1)(rng);
        switch (std::uniform_int_distribution<int>(0, 6)(rng)) {
        case 0: bytes[at] = char(bytes[at] ^ (1 << (rng() % 8))); break;
        case 1: bytes[at] = char(rng()); break;
        case 2: putBigEndian(bytes, at, words[int(rng() % uint(words.size()))], 4); break;
        case 3: putBigEndian(bytes, at, words[int(rng() % uint(words.size()))], 2); break;
        case 4: bytes.remove(at, int(rng() % 64)); break;
        case 5: bytes.insert(at, bytes.mid(at, int(rng() % 64))); break;
        default: bytes.truncate(at); break;
        }
    }
    return bytes;
}
