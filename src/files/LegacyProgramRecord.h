#pragma once

#include "calc/CProgramData.h"

#include <QByteArray>
#include <QString>

class QDataStream;

// One program of the older macro library layout (versions 11 to 14): the
// calculator's own program or a stored macro. Big-endian, no tag. Versions
// 12 to 14 add the source text; the macro form adds two unused fields
// before it. In the calculator form a code length with bit 15 set ends the
// record at once and the program stays empty.
struct LegacyProgramRecord
{
    static constexpr int NameBytes = 20;
    static constexpr quint16 EmptyCalculatorBit = 0x8000;

    explicit LegacyProgramRecord(int version = 14, bool macroForm = false);

    // Set by the caller; they decide the form.
    int version;
    bool macroForm;

    qint16 degreeMode = 0;
    QString name;
    QByteArray code;   // the legacy byte code, big-endian operands
    QString source;    // LF line ends
};

// Reads the record into a copy and commits it only when it is whole. Every
// length is checked against the bytes left before anything is read for it;
// a short or damaged record throws ZPException(8, 16).
QDataStream &readLegacyProgramRecord(QDataStream &in, LegacyProgramRecord &record);

// The legacy byte code as a program of today's engine. The legacy code is
// a run of five-byte steps (opcode, big-endian operand) ended by an
// opcode-255 step, then 37-byte string entries (opcode 254, a big-endian
// float index, 32 bytes of zero-terminated text). Operands are turned
// little-endian, a double constant's two halves are swapped over its
// 110/111 pair, and the strings go into a table of at most 100 entries by
// their index (truncated, clamped into 0..99; NaN is 0). A step is touched
// only when all of its bytes are there. The program keeps at least one
// step, so that it reads back from a document.
CProgramData legacyProgramToProgramData(const QByteArray &code, const QString &source);
