#pragma once

#include "datawindow/DataWindow.h"

#include <QObject>
#include <QString>
#include <QStringList>

// Records the structure signals of a window as text and checks that every
// begin is followed by its end with a range that matches the change.
class StructureLog : public QObject
{
public:
    explicit StructureLog(DataWindow *w) : m_window(w)
    {
        const Worksheet *s = w->worksheet();
        connect(s, &Worksheet::DWinBeginInsertColumns, this, [this](int a, int b) { begin("ic", a, b); });
        connect(s, &Worksheet::DWinEndIsertColumns, this, [this] { end("ic"); });
        connect(s, &Worksheet::DWinBeginDeleteColumns, this, [this](int a, int b) { begin("dc", a, b); });
        connect(s, &Worksheet::DWinEndDeleteColumns, this, [this] { end("dc"); });
        connect(s, &Worksheet::DWinBeginInsertRows, this, [this](int a, int b) { begin("ir", a, b); });
        connect(s, &Worksheet::DWinEndInsertRows, this, [this] { end("ir"); });
        connect(s, &Worksheet::DWinBeginDeleteRows, this, [this](int a, int b) { begin("dr", a, b); });
        connect(s, &Worksheet::DWinEndDeleteRows, this, [this] { end("dr"); });
        connect(s, &Worksheet::DWinMemoryError, this, [this] { ++memoryErrors; });
    }

    QStringList events;
    QStringList faults;
    int memoryErrors = 0;

private:
    void begin(const char *what, int first, int last)
    {
        if (!m_open.isEmpty())
            faults << QStringLiteral("nested %1").arg(QLatin1String(what));
        if (first > last || first < 0)
            faults << QStringLiteral("%1 range %2..%3").arg(QLatin1String(what)).arg(first).arg(last);
        m_open = QLatin1String(what);
        m_first = first;
        m_last = last;
        m_columnsBefore = m_window->worksheet()->columnCount();
        m_rowsBefore = m_window->worksheet()->rowCount();
        events << QStringLiteral("%1(%2,%3)").arg(QLatin1String(what)).arg(first).arg(last);
    }

    void end(const char *what)
    {
        if (m_open != QLatin1String(what))
            faults << QStringLiteral("end %1 without begin").arg(QLatin1String(what));
        const int span = m_last - m_first + 1;
        const QString kind = QLatin1String(what);
        int change = 0;
        int expected = 0;
        if (kind == QLatin1String("ic") || kind == QLatin1String("dc")) {
            change = m_window->worksheet()->columnCount() - m_columnsBefore;
            expected = kind == QLatin1String("ic") ? span : -span;
        } else if (kind == QLatin1String("dr")) {
            change = m_window->worksheet()->rowCount() - m_rowsBefore;
            expected = -span;
        } else {
            // Rows are announced after the columns have grown.
            change = span;
            expected = m_window->worksheet()->rowCount() - m_first;
        }
        if (change != expected)
            faults << QStringLiteral("%1 announced %2, changed %3").arg(kind).arg(expected).arg(change);
        m_open.clear();
    }

    DataWindow *m_window;
    QString m_open;
    int m_first = 0;
    int m_last = 0;
    int m_columnsBefore = 0;
    int m_rowsBefore = 0;
};
