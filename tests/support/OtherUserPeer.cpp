#include "support/OtherUserPeer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

char sendAsOtherUser(const QByteArray &socketPath, const QByteArray &bytes, int timeoutMs)
{
    // The verdict comes back through a pipe: the program's own handler of
    // finished children may reap the child before a waitpid here.
    int verdict[2];
    if (::pipe(verdict) != 0)
        return 0;
    const pid_t child = ::fork();
    if (child == 0) {
        // Only system calls from here on; the C library's setuid would wait
        // for the parent's other threads, which the child does not have.
        ::alarm(20);
        char result = '3';
        if (::syscall(SYS_setgid, 65534) == 0 && ::syscall(SYS_setuid, 65534) == 0) {
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path - 1);
            if (::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
                result = '2';
            } else {
                ::send(s, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
                char answer[64];
                result = ::recv(s, answer, sizeof answer, 0) > 0 ? '1' : '0';
            }
        }
        (void)!::write(verdict[1], &result, 1);
        ::_exit(0);
    }
    ::close(verdict[1]);
    char result = 0;
    if (child > 0) {
        ::fcntl(verdict[0], F_SETFL, O_NONBLOCK);
        // The event loop runs meanwhile: the listener must turn the peer
        // away.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs && ::read(verdict[0], &result, 1) != 1) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    ::close(verdict[0]);
    return result;
}
