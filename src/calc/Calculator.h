#pragma once

#include <QObject>

// The calculator engine that formulas and macros run on. The application
// holds the one instance.
class Calculator : public QObject
{
    Q_OBJECT
public:
    explicit Calculator(QObject *parent = nullptr);
    ~Calculator() override;
};
