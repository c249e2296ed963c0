#pragma once

#include <QObject>
#include <QPoint>

// The list of named macros. The application holds the one instance and
// runs a macro when the list asks for it.
class CalcEqnList : public QObject
{
    Q_OBJECT
public:
    explicit CalcEqnList(QObject *parent = nullptr);
    ~CalcEqnList() override;

public slots:
    // Pops up the macro menu at a global position, when the list has one.
    void doPopMacroMenu(QPoint position);

signals:
    void runEqn(int which);
};
