#include "support/VirtualDisplay.h"

#include <QElapsedTimer>
#include <QFileInfo>

VirtualDisplay::~VirtualDisplay()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(10000);
    }
}

bool VirtualDisplay::start()
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/Xvfb")))
        return false;
    // Xvfb writes the number of the display it took to the descriptor.
    m_process.start(QStringLiteral("/usr/bin/Xvfb"),
                    {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
    if (!m_process.waitForStarted(20000))
        return false;
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    while (!number.contains('\n') && clock.elapsed() < 30000 && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(1000);
        number += m_process.readAllStandardOutput();
    }
    if (!number.contains('\n'))
        return false;
    m_name = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    return true;
}
