#pragma once

#include <QProcess>
#include <QString>

// An X display of the test's own (Xvfb), for what only a display shows: a
// clipboard that another program reads. Ends with the object.
class VirtualDisplay
{
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // False when Xvfb is not there or did not come up.
    bool start();
    // ":N" once started.
    QString name() const { return m_name; }

private:
    QProcess m_process;
    QString m_name;
};
