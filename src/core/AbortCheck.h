#pragma once

#include <QObject>

#include <functional>

// Marks a long computation as busy and lets it poll for the user's abort
// request (Escape, Control+'.', a close or quit request while busy) at its
// loop points. Polling is cheap: ten of eleven polls only count, and pending
// events are processed at most once per interval, so the window stays
// responsive without slowing the computation down.
//
// Keep one on the stack for the duration of one operation: its destructor
// clears the busy and abort flags, also when the operation leaves by an
// exception.
class AbortCheck : public QObject
{
    Q_OBJECT
public:
    // Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    explicit AbortCheck(int intervalMs, QObject *parent = nullptr);
    // With another clock (tests).
    AbortCheck(int intervalMs, Clock clock, QObject *parent = nullptr);
    ~AbortCheck() override;

    // Marks the application busy, clears a former abort request and restarts
    // the interval; the first begin also processes pending events once.
    void begin();
    // True means stop now. force counts this poll as one that may process
    // events.
    bool checkAbort(bool force = false);
    void setInterval(int intervalMs) { interval = intervalMs; }
    void end();

    // The monotonic clock of the program.
    static qint64 monotonicMs();

private:
    int interval = 500;
    int callCount = 0;
    // The time the interval last started; -1 until begin.
    qint64 timerStart = -1;
    Clock clock;
};
