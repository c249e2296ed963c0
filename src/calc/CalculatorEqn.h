#pragma once

#include "calc/CProgramData.h"

// One named macro: a program, the angle mode that running it sets, and the
// name shown in the macro menu.
class CalculatorEqn : public CProgramData
{
public:
    explicit CalculatorEqn(const QString &name = QString());
    CalculatorEqn(const CProgramData &program, int degreeMode, const QString &name);
    CalculatorEqn(const CalculatorEqn &other);
    CalculatorEqn &operator=(const CalculatorEqn &other);
    ~CalculatorEqn() override;

    int degreeMode = 1;   // nonzero degrees, 0 radians
    QString name;

    void setName(const QString &newName) { name = newName; }

    bool operator==(const CalculatorEqn &o) const;

    QDataStream &write(QDataStream &out) const;
    QDataStream &read(QDataStream &in);
};

// Registers CProgramData and CalculatorEqn with the meta-type system under
// their own names, with their stream operators, so that they travel in
// QVariant values. The application calls it once at start-up.
void registerProgramMetaTypes();

QDataStream &operator<<(QDataStream &out, const CalculatorEqn &eqn);
QDataStream &operator>>(QDataStream &in, CalculatorEqn &eqn);

Q_DECLARE_METATYPE(CalculatorEqn)
