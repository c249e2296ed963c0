#pragma once

#include <QColor>

class QDataStream;

// Colours read from a file in QDataStream's QColor form (an int8 colour model,
// then alpha, three components and a pad as uint16), checked before Qt
// takes them: a colour model QColor does not know, a hue beyond 359.99 degrees or
// an extended component that is not a finite number is damage, and throws
// the damaged-stream error (ZPException(8, 16)). Streams of a version
// before Qt 4, which store a plain RGB word, are read as Qt reads them.
QColor readCheckedColor(QDataStream &in);
// The bytes one colour takes in the stream form this reader checks.
constexpr int CheckedColorBytes = 11;
