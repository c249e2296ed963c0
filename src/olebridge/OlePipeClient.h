#pragma once

#include "olebridge/OleProtocol.h"

class BridgeTransport;

// The server's end of the pipe: one request per connection.
class OlePipeClient
{
public:
    enum Result : int {
        Acknowledged = 0,   // the answer "ZPOLE_ACK" came back
        Failed = 1,         // busy past the wait, a failed write or read, another answer
        NoPipe = -1,        // nobody of ours listens
    };
    static constexpr int DefaultAnswerTimeLimitMs = 20000;

    explicit OlePipeClient(BridgeTransport &transport) : m_transport(transport) {}

    // Sends one request and waits for its answer (a connection that waits
    // its turn at the program counts as busy).
    Result send(const OlePipeRequest &request);
    void setAnswerTimeLimit(int ms) { m_answerMs = ms; }

private:
    BridgeTransport &m_transport;
    int m_answerMs = DefaultAnswerTimeLimitMs;
};
