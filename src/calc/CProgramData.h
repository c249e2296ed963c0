#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVector>

class QDataStream;

// A compiled program of either calculator language: a fixed number of
// five-byte steps (an opcode byte and a little-endian float operand), the
// table of string literals the steps refer to, and the text kept with it.
// A double constant takes two steps, 110 then 111, each holding four of the
// double's little-endian bytes. Operands are kept little-endian in memory as
// in every document, and read through opcodeAt/operandAt on any host.
class CProgramData
{
public:
    static constexpr int StepBytes = 5;
    static constexpr int DoubleHighOpcode = 111;
    static constexpr int DoubleLowOpcode = 110;
    static constexpr int StringOpcode = 59;

    explicit CProgramData(int maxSteps = 2000, int stringCount = 100);
    CProgramData(const CProgramData &other);
    CProgramData &operator=(const CProgramData &other);
    virtual ~CProgramData();

    qint32 maxSteps = 0;
    qint32 stringCount = 0;
    QVector<QString> strings;   // a null entry is free
    QByteArray steps;           // maxSteps x 5 bytes
    QString source;

    // Step access by step index; an index outside the buffer reads as the
    // empty step.
    int opcodeAt(int step) const;
    float operandAt(int step) const;
    // The double of a 110/111 pair starting at step; 0 when the pair does
    // not fit in the buffer.
    double doubleAt(int step) const;
    void setStep(int step, int opcode, float operand);
    // Writes the pair 110/111 at step and step + 1.
    void setDoubleSteps(int step, double value);

    // The last step with a nonzero opcode, or 0 when there is none.
    int lastStep() const;
    // The first null entry of the string table, or -1.
    int firstFreeString() const;
    // The string entry of an index, null when the index lies outside.
    QString stringAt(int index) const;

    void setSteps(const QByteArray &newSteps, const QString &newSource);
    void setStrings(const QVector<QString> &newStrings);

    // A copy sized to the contents: the steps up to four beyond the last
    // nonzero one, the string table without its empty tail.
    CProgramData compactProgram() const;
    // Loads from into this program without shrinking it.
    void copyProgramInto(const CProgramData &from);
    // Zeroes every step, frees every string entry and clears the source.
    void clearProgram();

    bool operator==(const CProgramData &o) const;
    bool operator!=(const CProgramData &o) const { return !(*this == o); }

    QDataStream &write(QDataStream &out) const;
    QDataStream &read(QDataStream &in);
};

QDataStream &operator<<(QDataStream &out, const CProgramData &program);
QDataStream &operator>>(QDataStream &in, CProgramData &program);

Q_DECLARE_METATYPE(CProgramData)
