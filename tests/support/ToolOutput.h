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

// Runs an outside tool (wmf2svg, xclip) to its end; true only when it ends
// normally with code 0. Its standard output goes to out when given.
inline bool runTool(const QString &program, const QStringList &arguments, QByteArray *out = nullptr,
                    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return false;
    if (out)
        *out = process.readAllStandardOutput();
    return true;
}
