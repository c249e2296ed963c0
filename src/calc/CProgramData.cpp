/*
 * Holds a program as a flat byte buffer of five-byte steps with its string table and source text,
 * and streams it as one record. The step accessors turn an index into a byte offset and check it
 * against the buffer's real size, not maxSteps, so maxSteps and stringCount have to be updated
 * wherever the arrays are replaced. compactProgram() and copyProgramInto() are counterparts: one
 * cuts a program down to its contents, the other loads it into a larger buffer. write() and read()
 * must keep the same field order.
 */
#include "calc/CProgramData.h"

#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "core/ZPException.h"
#include "data/ColumnStream.h"

#include <QDataStream>
#include <QtEndian>

#include <cstring>

// Negative sizes count as 0. The strings start out null, which is what firstFreeString() takes for
// free.
CProgramData::CProgramData(int maxSteps_, int stringCount_)
    : maxSteps(qMax(0, maxSteps_)),
      stringCount(qMax(0, stringCount_)),
      strings(qMax(0, stringCount_)),
      steps(qMax(0, maxSteps_) * StepBytes, '\0')
{
}

CProgramData::CProgramData(const CProgramData &other) = default;
CProgramData &CProgramData::operator=(const CProgramData &other) = default;
CProgramData::~CProgramData() = default;

int CProgramData::opcodeAt(int step) const
{
    // The product is taken in 64 bits so that a large index cannot overflow. Only the opcode byte
    // has to exist here, while operandAt() needs all five: in a 17-byte buffer step 3 starts at
    // byte 15, so its opcode is read but its operand is 0.
    if (step < 0 || qint64(step) * StepBytes >= steps.size())
        return 0;
    // Through quint8, as a plain char may be signed: byte 0xC8 has to come out as 200, not -56.
    return quint8(steps.at(step * StepBytes));
}

float CProgramData::operandAt(int step) const
{
    if (step < 0 || qint64(step) * StepBytes + StepBytes > steps.size())
        return 0.0f;
    return qFromLittleEndian<float>(steps.constData() + step * StepBytes + 1);
}

// Joins the operand bytes of two neighbouring steps, the low half first. The opcodes are not
// checked, so the caller must know that a pair starts here.
double CProgramData::doubleAt(int step) const
{
    if (step < 0 || qint64(step + 1) * StepBytes + StepBytes > steps.size())
        return 0.0;
    const char *p = steps.constData() + step * StepBytes;
    char bytes[8];
    std::memcpy(bytes, p + 1, 4);
    std::memcpy(bytes + 4, p + StepBytes + 1, 4);
    return qFromLittleEndian<double>(bytes);
}

void CProgramData::setStep(int step, int opcode, float operand)
{
    if (step < 0 || qint64(step) * StepBytes + StepBytes > steps.size())
        return;
    char *p = steps.data() + step * StepBytes;
    p[0] = char(quint8(opcode));
    qToLittleEndian<float>(operand, p + 1);
}

void CProgramData::setDoubleSteps(int step, double value)
{
    // Both steps must fit, or nothing is written, so half a pair is never left at the end of the
    // buffer.
    if (step < 0 || qint64(step + 1) * StepBytes + StepBytes > steps.size())
        return;
    char bytes[8];
    qToLittleEndian<double>(value, bytes);
    char *p = steps.data() + step * StepBytes;
    p[0] = char(DoubleLowOpcode);
    // For 1.0, whose bytes are 00 00 00 00 00 00 F0 3F, this step gets four zeros and the next one
    // 00 00 F0 3F.
    std::memcpy(p + 1, bytes, 4);
    p[StepBytes] = char(DoubleHighOpcode);
    std::memcpy(p + StepBytes + 1, bytes + 4, 4);
}

int CProgramData::lastStep() const
{
    // Step 0 is not tested because the result is 0 either way: a return of 0 does not tell an
    // empty program from one with a single step.
    for (int i = int(steps.size() / StepBytes) - 1; i > 0; --i) {
        if (steps.at(i * StepBytes) != 0)
            return i;
    }
    return 0;
}

int CProgramData::firstFreeString() const
{
    for (int i = 0; i < strings.size(); ++i) {
        // Null, not merely empty: an empty literal that is in use keeps its entry.
        if (strings.at(i).isNull())
            return i;
    }
    return -1;
}

QString CProgramData::stringAt(int index) const
{
    if (index < 0 || index >= strings.size())
        return QString();
    return strings.at(index);
}

void CProgramData::setSteps(const QByteArray &newSteps, const QString &newSource)
{
    steps = newSteps;
    // Rounds down: 12 bytes count as 2 steps.
    maxSteps = qint32(steps.size() / StepBytes);
    source = newSource;
}

void CProgramData::setStrings(const QVector<QString> &newStrings)
{
    strings = newStrings;
    stringCount = strings.size();
}

CProgramData CProgramData::compactProgram() const
{
    // With the last step at 10 this keeps steps 0 to 14, 75 bytes. A buffer of only 12 steps gives
    // 60 of them, and the other 15 are appended as zeros.
    const int kept = lastStep() + 5;
    QByteArray bytes = steps.left(kept * StepBytes);
    if (bytes.size() < kept * StepBytes)
        bytes.append(QByteArray(kept * StepBytes - bytes.size(), '\0'));
    bytes.squeeze();

    QVector<QString> table = strings;
    // Only the tail is cut, since removing an entry further up would shift the indices the steps
    // use. One entry is always kept.
    while (table.size() > 1 && table.constLast().isEmpty())
        table.removeLast();
    if (table.isEmpty())
        table.append(QString());
    table.squeeze();

    CProgramData result(0, 0);
    result.steps = bytes;
    result.maxSteps = kept;
    result.strings = table;
    result.stringCount = table.size();
    result.source = source;
    return result;
}

void CProgramData::copyProgramInto(const CProgramData &from)
{
    // Clearing below would otherwise wipe the program that is to be copied.
    if (&from == this)
        return;
    // Clearing first leaves zero steps and null strings beyond the copied part when this program
    // is the larger one.
    clearProgram();
    if (steps.size() < from.steps.size()) {
        steps = from.steps;
        maxSteps = qint32(steps.size() / StepBytes);
    } else {
        std::memcpy(steps.data(), from.steps.constData(), size_t(from.steps.size()));
    }
    if (strings.size() < from.strings.size()) {
        strings = from.strings;
        stringCount = strings.size();
    } else {
        for (int i = 0; i < from.strings.size(); ++i)
            strings[i] = from.strings.at(i);
    }
    source = from.source;
}

void CProgramData::clearProgram()
{
    steps.fill('\0');
    // Assigns null strings, so that firstFreeString() finds the entries again; both arrays keep
    // their sizes.
    for (QString &s : strings)
        s = QString();
    source.clear();
}

// Sizes count too, so a compacted copy differs from its original when the step count has changed.
bool CProgramData::operator==(const CProgramData &o) const
{
    return maxSteps == o.maxSteps && stringCount == o.stringCount && strings == o.strings
        && steps == o.steps && source == o.source;
}

QDataStream &CProgramData::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::CProgramData);
    out << maxSteps << stringCount << qint32(strings.size());
    for (const QString &s : strings)
        out << s;
    out << steps << source;
    return out;
}

namespace {

// The step bytes of a record. Only whole steps, at least one, are a
// program: any other length is refused before a walk could read past it.
QByteArray readStepBytes(QDataStream &in)
{
    quint32 length = 0;
    in >> length;
    // 0xFFFFFFFF is how QDataStream marks a null byte array. A length of 10 passes as two steps,
    // 12 is refused.
    if (in.status() != QDataStream::Ok || length == 0xFFFFFFFFu || length == 0
        || length % CProgramData::StepBytes != 0 || length > 0x7FFFFFF0u)
        throwDamagedStream();
    checkStreamCount(in, qint64(length), 1);
    // Grown piece by piece, so that a length a sequential device cannot
    // confirm never allocates more than arrives.
    constexpr int kPiece = 1024 * 1024;
    QByteArray bytes;
    int done = 0;
    while (done < int(length)) {
        const int n = qMin(kPiece, int(length) - done);
        bytes.resize(done + n);
        if (in.readRawData(bytes.data() + done, n) != n)
            throwDamagedStream();
        done += n;
    }
    return bytes;
}

} // namespace

// Everything is read into locals and assigned only after the last check, so an exception on the
// way leaves the program as it was. The two stored counts are read just to move past them.
QDataStream &CProgramData::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::CProgramData);
    qint32 storedSteps = 0;
    qint32 storedStrings = 0;
    qint32 entries = 0;
    in >> storedSteps >> storedStrings >> entries;
    if (in.status() != QDataStream::Ok)
        throwDamagedStream();
    // Each entry takes at least its four length bytes.
    checkStreamCount(in, entries, 4);
    QVector<QString> table;
    // The reservation is capped, so a large count alone does not claim memory before its entries
    // arrive.
    table.reserve(qMin(entries, 4096));
    for (qint32 i = 0; i < entries; ++i)
        table.append(ColumnStream::readString(in));
    const QByteArray bytes = readStepBytes(in);
    const QString text = ColumnStream::readString(in);
    guard.check();
    // The counts follow what was read, so that every walk over the steps
    // and every string index stays inside the arrays.
    strings = table;
    stringCount = table.size();
    steps = bytes;
    maxSteps = qint32(bytes.size() / StepBytes);
    source = text;
    return in;
}

QDataStream &operator<<(QDataStream &out, const CProgramData &program)
{
    return program.write(out);
}

QDataStream &operator>>(QDataStream &in, CProgramData &program)
{
    return program.read(in);
}
