#pragma once

// The waits of start-up and of the second-instance hand-over, in
// milliseconds. Tests shorten them so that no test waits on the real ones.
struct StartupDelays
{
    int splashMs = 2500;
    int firstDataWindowMs = 1000;
    int preferencesErrorMs = 1000;
    // From a queued request (command line, open event) to opening its files.
    int openQueuedMs = 300;
    // From a second instance's message to opening the files it sent.
    int openSentMs = 500;
    int secondaryQuitMs = 200;
    int sendTimeoutMs = 100;
};
