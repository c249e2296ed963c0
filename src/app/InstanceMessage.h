#pragma once

#include <QByteArray>
#include <QStringList>

// The message a second start sends to the running program: its whole
// argument list, the program path first, as a signed 32-bit count and the
// strings on a QDataStream of version 18.
//
// The bytes come from another process, so the reader trusts nothing: a
// count or a string length that cannot be on the stream or is beyond the
// bounds below, or a stream that ends early, gives an empty list.
class InstanceMessage
{
public:
    static constexpr int MaxArguments = 65536;
    static constexpr int MaxArgumentLength = 32768;   // UTF-16 code units

    static QByteArray encode(const QStringList &arguments);
    static QStringList decode(const QByteArray &message);

    // What a second start sends: its arguments with each document path
    // that names an existing file relative to this process's working
    // folder made absolute, since the running program has its own working
    // folder. Switches ("/p", "/OLE" first) and texts that name no file
    // pass unchanged.
    static QStringList argumentsToSend(const QStringList &arguments);

    // The documents among the arguments: every one after the program path
    // that is not empty once cleaned, the switches of the first aside.
    static int documentCount(const QStringList &arguments);
    // The line a second start prints on standard error: what it handed
    // over to the running program, or that it could not reach it.
    static QString handOverNotice(int documents, bool delivered);
};
