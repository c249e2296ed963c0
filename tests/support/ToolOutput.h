#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// What an outside tool (pdftotext, pdfinfo) writes to its standard output;
// empty when it cannot be run or fails, so a comparison then shows the fault.
inline QString toolOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}
