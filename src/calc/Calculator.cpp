#include "calc/Calculator.h"

Calculator::Calculator(QObject *parent)
    : QObject(parent)
{
}

Calculator::~Calculator() = default;
