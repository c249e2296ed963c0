#pragma once

#include <QObject>

class QSocketNotifier;

// The session's request to end the program (SIGTERM, SIGHUP, SIGINT),
// turned into a signal of the event loop: the handler only writes a byte,
// the loop reads it. One object at a time catches them.
class TerminationSignal : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignal(QObject *parent = nullptr);
    ~TerminationSignal() override;

    bool isInstalled() const { return m_notifier; }

signals:
    void requested();

private:
    void readRequest();

    QSocketNotifier *m_notifier = nullptr;
};
