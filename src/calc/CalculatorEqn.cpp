/*
 * Streams a named macro as one tagged record: the header, a bool for the angle mode, the name,
 * then the program. write and read must keep the same order, and the stream operators only forward
 * to them. The meta-type registration at the end lets QVariant save and load both program classes
 * through those operators.
 */
#include "calc/CalculatorEqn.h"

#include "core/RecordTags.h"
#include "core/ZPException.h"
#include "data/ColumnStream.h"
#include "core/StreamPrimitives.h"

#include <QDataStream>

CalculatorEqn::CalculatorEqn(const QString &name_)
    : CProgramData(2000, 100), name(name_)
{
}

CalculatorEqn::CalculatorEqn(const CProgramData &program, int degreeMode_, const QString &name_)
    : CProgramData(program), degreeMode(degreeMode_), name(name_)
{
}

CalculatorEqn::CalculatorEqn(const CalculatorEqn &other) = default;

CalculatorEqn &CalculatorEqn::operator=(const CalculatorEqn &other)
{
    if (this == &other)
        return *this;
    CProgramData::operator=(other);
    degreeMode = other.degreeMode;
    name = other.name;
    return *this;
}

CalculatorEqn::~CalculatorEqn() = default;

bool CalculatorEqn::operator==(const CalculatorEqn &o) const
{
    // The angle mode is compared as a number, so 1 and 2 differ although both mean degrees.
    return CProgramData::operator==(o) && degreeMode == o.degreeMode && name == o.name;
}

QDataStream &CalculatorEqn::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::CalculatorEqn);
    // Only zero or nonzero is kept, so any nonzero mode is read back as 1.
    out << bool(degreeMode != 0) << name;
    CProgramData::write(out);
    return out;
}

QDataStream &CalculatorEqn::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::CalculatorEqn);
    bool degrees = true;
    in >> degrees;
    if (in.status() != QDataStream::Ok)
        throwDamagedStream();
    const QString readName = ColumnStream::readString(in);
    // The program is read into a local with the capacities of a new macro. The members are
    // assigned only after the last check, so an exception thrown before then leaves this macro as
    // it was.
    CProgramData program(2000, 100);
    program.read(in);
    guard.check();
    CProgramData::operator=(program);
    degreeMode = degrees ? 1 : 0;
    name = readName;
    return in;
}

QDataStream &operator<<(QDataStream &out, const CalculatorEqn &eqn)
{
    return eqn.write(out);
}

QDataStream &operator>>(QDataStream &in, CalculatorEqn &eqn)
{
    return eqn.read(in);
}

void registerProgramMetaTypes()
{
    qRegisterMetaType<CProgramData>("CProgramData");
    qRegisterMetaTypeStreamOperators<CProgramData>("CProgramData");
    qRegisterMetaType<CalculatorEqn>("CalculatorEqn");
    qRegisterMetaTypeStreamOperators<CalculatorEqn>("CalculatorEqn");
}
