#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The one exception type of the program. Readers and computations throw it
// by value; the command that started the work catches it by const reference
// and shows the ErrorStrings message of errorId.
class ZPException : public std::exception
{
public:
    ZPException(int type, int errorId);
    ZPException(const ZPException &other);
    ZPException &operator=(const ZPException &other);
    ~ZPException() override;

    const char *what() const noexcept override;
    virtual QString message() const;

    int type() const { return m_type; }
    int errorId() const { return m_errorId; }

private:
    qint32 m_type;
    qint32 m_errorId;
    mutable QByteArray m_what;   // keeps what()'s bytes alive
};
