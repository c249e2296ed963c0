#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

// The list of named macros. The application holds the one instance and
// runs a macro when the list asks for it.
class CalcEqnList : public QObject
{
    Q_OBJECT
public:
    explicit CalcEqnList(QObject *parent = nullptr);
    ~CalcEqnList() override;

    // The number of macros; macro documents cannot be read yet, so the
    // list holds none.
    int count() const { return 0; }

    // The library text: the "define" entries the formulas may use.
    const QString &libraryText() const { return m_libraryText; }
    void setLibraryText(const QString &text) { m_libraryText = text; }

public slots:
    // Pops up the macro menu at a global position, when the list has one.
    void doPopMacroMenu(QPoint position);

signals:
    void runEqn(int which);

private:
    QString m_libraryText;
};
