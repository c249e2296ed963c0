/*
 * Holds the shell's busy flag up during one operation and tells that operation when to stop. begin
 * raises the flag and drops an old request, and checkAbort lets events through now and then so
 * that a new request can arrive. The flags belong to the one AppShell, so ending one AbortCheck
 * also clears them for another that is still running.
 */
#include "core/AbortCheck.h"

#include "core/AppShell.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

constexpr int CountedPollEvery = 10;

void setApplicationBusy(bool busy)
{
    if (AppShell *shell = appShell()) {
        shell->setBusy(busy);
        shell->clearAbort();
    }
}

bool abortRequested()
{
    const AppShell *shell = appShell();
    return shell && shell->isAbortRequested();
}

} // namespace

AbortCheck::AbortCheck(int intervalMs, QObject *parent)
    : AbortCheck(intervalMs, &AbortCheck::monotonicMs, parent)
{
}

AbortCheck::AbortCheck(int intervalMs, Clock clockSource, QObject *parent)
    : QObject(parent), interval(intervalMs), clock(std::move(clockSource))
{
    if (!clock)
        clock = &AbortCheck::monotonicMs;
}

AbortCheck::~AbortCheck()
{
    setApplicationBusy(false);
}

qint64 AbortCheck::monotonicMs()
{
    // The timer has to be started, as an invalid one has no usable reference time.
    QElapsedTimer t;
    t.start();
    return t.msecsSinceReference();
}

void AbortCheck::begin()
{
    setApplicationBusy(true);
    callCount = 0;
    const bool firstBegin = timerStart < 0;
    timerStart = clock();
    if (firstBegin)
        QCoreApplication::processEvents();
}

bool AbortCheck::checkAbort(bool force)
{
    if (abortRequested())
        return true;
    // Calls one to ten return here; the eleventh brings the count to 11 and goes on to the clock.
    if (++callCount <= CountedPollEvery && !force)
        return false;
    callCount = 0;
    if (timerStart >= 0) {
        const qint64 now = clock();
        if (now - timerStart > interval) {
            QCoreApplication::processEvents();
            // Read again, so that time spent in event handlers does not count towards the next
            // interval.
            timerStart = clock();
        }
    }
    // Asked a second time because the events just processed may have set the request.
    return abortRequested();
}

void AbortCheck::end()
{
    setApplicationBusy(false);
}
