/*
 * Reads programs of the older macro library and turns their byte code into a CProgramData. The
 * reader fetches both lengths first, then the name, the code and the source text. The conversion
 * walks the code twice with the same step widths: the first pass turns operands little-endian, the
 * second collects the string entries and finds the end of the steps. The second pass depends on
 * the first, since it reads the string indices as little-endian.
 */
#include "files/LegacyProgramRecord.h"

#include "core/StreamPrimitives.h"
#include "core/TextHelpers.h"
#include "files/LegacyTextFields.h"

#include <QDataStream>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A step is an opcode and a 4-byte operand. A string entry is 1 + 4 + 32 = 37 bytes, and a double
// constant fills two steps.
constexpr int StepWidth = 5;
constexpr int StringEntryWidth = 37;
constexpr int DoublePairWidth = 10;
constexpr int StringTableSize = 100;
constexpr int StringTextBytes = 32;

constexpr quint8 DoubleOpcode = 110;
constexpr quint8 DoubleSecondOpcode = 111;
constexpr quint8 StringEntryOpcode = 254;
constexpr quint8 EndOfStepsOpcode = 255;

// The opcodes whose operand is a number and needs its bytes turned.
bool hasNumericOperand(int op)
{
    // Operands of opcodes not listed here keep their bytes as they are, apart from the double
    // pairs and string entries, which the first pass handles itself.
    switch (op) {
    case 6: case 7: case 29: case 41: case 42: case 43: case 46: case 47: case 50: case 57:
    case 103: case 104: case 124: case 127: case 133: case 148:
        return true;
    default:
        return (op >= 32 && op <= 38) || (op >= 59 && op <= 65) || (op >= 68 && op <= 75)
            || (op >= 78 && op <= 87) || (op >= 91 && op <= 97) || (op >= 106 && op <= 108);
    }
}

// The string table index of a float, clamped while it is still a float so
// that NaN and the infinities never reach the conversion.
int stringIndexOf(float value)
{
    // The negated test also catches NaN, which fails every comparison. So -2 and NaN give 0, 3.7
    // gives 3 and 250 gives 99.
    if (!(value >= 0.0f))
        return 0;
    if (value >= float(StringTableSize - 1))
        return StringTableSize - 1;
    return int(value);
}

} // namespace

LegacyProgramRecord::LegacyProgramRecord(int version_, bool macroForm_) : version(version_), macroForm(macroForm_) {}

QDataStream &readLegacyProgramRecord(QDataStream &in, LegacyProgramRecord &record)
{
    const bool withSource = record.version >= 12;
    LegacyProgramRecord read(record.version, record.macroForm);
    const quint16 codeLength = quint16(readUInt16(in));
    if (in.status() != QDataStream::Ok)
        throwDamagedStream();
    // The bit is a marker in the calculator form only; in the macro form it counts as part of the
    // length, which can then reach 65535. Nothing after the length word is read here.
    if (!record.macroForm && (codeLength & LegacyProgramRecord::EmptyCalculatorBit)) {
        record = read;
        return in;
    }
    quint16 sourceLength = 0;
    if (withSource)
        sourceLength = quint16(readUInt16(in));
    in >> read.degreeMode;
    read.name = decodeLegacyText(readLegacyBytes(in, LegacyProgramRecord::NameBytes));
    read.code = readLegacyBytes(in, codeLength);
    if (withSource) {
        // In the macro form three bytes lie between the code and the source, and the text would
        // start too early if they were not passed over.
        if (record.macroForm)
            skipBytes(in, 3);
        QString text = decodeLegacyText(readLegacyBytes(in, sourceLength), false);
        read.source = normalizeLineEnds(text);
    }
    if (in.status() != QDataStream::Ok)
        throwDamagedStream();
    record = read;
    return in;
}

CProgramData legacyProgramToProgramData(const QByteArray &legacyCode, const QString &source)
{
    QByteArray code = legacyCode;
    char *bytes = code.data();
    const int size = code.size();
    auto fits = [size](int at, int width) { return at + width <= size; };

    // First pass: every operand little-endian.
    int width = StepWidth;
    for (int at = 0; at < size;) {
        const int op = quint8(bytes[at]);
        if (op == DoubleOpcode) {
            if (!fits(at, DoublePairWidth))
                break;
            // The halves are joined, reversed as one 8-byte value and split again, which puts the
            // low half first. For 1.0 the operands 3F F0 00 00 and 00 00 00 00 become 00 00 00 00
            // and 00 00 F0 3F.
            char pair[8];
            std::memcpy(pair, bytes + at + 1, 4);
            std::memcpy(pair + 4, bytes + at + StepWidth + 1, 4);
            std::reverse(pair, pair + 8);
            std::memcpy(bytes + at + 1, pair, 4);
            bytes[at + StepWidth] = char(DoubleSecondOpcode);
            std::memcpy(bytes + at + StepWidth + 1, pair + 4, 4);
            at += DoublePairWidth;
        } else if (op == StringEntryOpcode) {
            if (!fits(at, StringEntryWidth))
                break;
            std::reverse(bytes + at + 1, bytes + at + 5);
            at += StringEntryWidth;
        } else if (op == EndOfStepsOpcode) {
            at += StepWidth;
            // Past the end marker, an unknown opcode is passed over as a whole string entry, no
            // longer as a step.
            width = StringEntryWidth;
        } else {
            if (!fits(at, width))
                break;
            if (hasNumericOperand(op))
                std::reverse(bytes + at + 1, bytes + at + 5);
            at += width;
        }
    }

    // Second pass: the string entries into the table.
    QVector<QString> table(StringTableSize);
    // Stays -1 until the first end marker; later markers do not move it.
    int end = -1;
    width = StepWidth;
    for (int at = 0; at < size;) {
        const int op = quint8(bytes[at]);
        if (op == DoubleOpcode) {
            at += DoublePairWidth;
        } else if (op == StringEntryOpcode) {
            if (!fits(at, StringEntryWidth))
                break;
            const int index = stringIndexOf(qFromLittleEndian<float>(bytes + at + 1));
            // If two entries share an index, the later one replaces the earlier.
            table[index] = decodeLegacyText(QByteArray(bytes + at + 5, StringTextBytes));
            at += StringEntryWidth;
        } else if (op == EndOfStepsOpcode) {
            if (end < 0)
                end = at;
            at += StepWidth;
            width = StringEntryWidth;
        } else {
            at += width;
        }
    }

    QByteArray steps = code.left(end < 0 ? size : end);
    // Drops a partial last step: 23 bytes are cut to 20.
    steps.truncate(steps.size() / StepWidth * StepWidth);
    if (steps.isEmpty())
        steps = QByteArray(StepWidth, '\0');
    // Cuts the table after its last text that is not empty, keeping at least one entry: if index 4
    // is the highest in use, 5 entries remain.
    int strings = 1;
    for (int i = StringTableSize - 1; i >= 0; --i) {
        if (!table.at(i).isEmpty()) {
            strings = i + 1;
            break;
        }
    }
    table.resize(strings);

    CProgramData program(0, 0);
    program.setSteps(steps, source);
    program.setStrings(table);
    return program;
}
