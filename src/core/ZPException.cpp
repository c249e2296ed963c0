#include "core/ZPException.h"

ZPException::ZPException(int type, int errorId)
    : m_type(type), m_errorId(errorId)
{
}

ZPException::ZPException(const ZPException &other)
    : std::exception(other), m_type(other.m_type), m_errorId(other.m_errorId)
{
}

ZPException &ZPException::operator=(const ZPException &other)
{
    m_type = other.m_type;
    m_errorId = other.m_errorId;
    m_what.clear();
    return *this;
}

ZPException::~ZPException() = default;

QString ZPException::message() const
{
    return QStringLiteral("Exception Thrown, Type: %1, Error Id: %2").arg(m_type).arg(m_errorId);
}

const char *ZPException::what() const noexcept
{
    if (m_what.isEmpty())
        m_what = message().toLocal8Bit();
    return m_what.constData();
}
