#pragma once

#include <QByteArray>

// A peer of another user (nobody, 65534) for the tests that run as root:
// a child process takes that user, connects to the local socket, writes
// the bytes and waits for an answer. Its verdict: '0' reached the socket
// and was closed unanswered, '1' answered, '2' could not connect, '3' could
// not become the other user, 0 when no verdict came within the time.
// The caller opens the socket's folders to that user first.
char sendAsOtherUser(const QByteArray &socketPath, const QByteArray &bytes, int timeoutMs = 30000);
