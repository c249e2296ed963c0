/*
 * Packs the pipe's requests and answers into bytes and unpacks them, and works out block names and
 * plot extents. Each stream made here goes through prepare first, so both directions agree on
 * version and byte order. toBytes and fromBytes rely on the two stream operators; a failed read
 * shows in the stream's status, which fromBytes turns into an empty result.
 */
#include "olebridge/OleProtocol.h"

#include <QDataStream>

#include <cmath>
#include <limits>

namespace {

const QString RequestMagic = QStringLiteral("ZPOLE_MSG");
const QString AnswerMagic = QStringLiteral("ZPOLE_ACK");
constexpr int MagicUnits = 9;
// The stream version the program reads requests with (Qt 5.12's).
constexpr int RequestStreamVersion = 18;

// Must run before the first read or write: QDataStream is big-endian by default, and the "Z" would
// go out as 00 5A instead of 5A 00.
void prepare(QDataStream &stream)
{
    stream.setVersion(RequestStreamVersion);
    stream.setByteOrder(QDataStream::LittleEndian);
}

} // namespace

bool OleProtocol::isKnownRequest(qint32 message)
{
    // The numbers have gaps, so a range test would not do: 4529 lies between Load and
    // CloseItemRequest but is a window message.
    switch (message) {
    case Draw: case GetExtent: case Save: case Load: case CloseItemRequest: case AssignOleId:
    case ShowItem: case ShutdownDone: case CopyItemDone: case DeleteMmFile: case NewItem:
    case DocName: case QueryStatus:
        return true;
    default:
        return false;
    }
}

QString OleProtocol::blockName(quint32 tick, int oleId)
{
    // The id goes through quint32, so -1 becomes FFFFFFFF; tick 0x1A2B with id 10 gives ZP1A2BA.
    return QStringLiteral("ZP") + QString::number(tick, 16).toUpper()
        + QString::number(quint32(oleId), 16).toUpper();
}

int OleProtocol::extentFromPoints(double points, double scalePercent)
{
    const double scale = scalePercent > 0 ? scalePercent / 100.0 : 0.01;
    const double value = points * 2540.0 / 72.0 / scale;
    // The upper bound keeps the cast to int below defined. 72 points at 50 % give 5080, while a
    // value of 0.4 rounds to 0 and becomes 1000.
    if (!std::isfinite(value) || value <= 0 || value >= double(std::numeric_limits<int>::max()))
        return DefaultExtent;
    const int rounded = int(std::floor(value + 0.5));
    return rounded == 0 ? DefaultExtent : rounded;
}

QDataStream &operator<<(QDataStream &out, const OlePipeRequest &request)
{
    for (const QChar c : RequestMagic)
        out << c;
    out << request.message << request.oleId << request.argument;
    return out;
}

QDataStream &operator>>(QDataStream &in, OlePipeRequest &request)
{
    bool magic = true;
    for (int i = 0; i < MagicUnits; ++i) {
        QChar c;
        in >> c;
        // The loop reads on after a mismatch, so input that is too short ends as a read past the
        // end, whatever its magic.
        magic = magic && c == RequestMagic.at(i);
    }
    OlePipeRequest read;
    in >> read.message >> read.oleId >> read.argument;
    if (in.status() != QDataStream::Ok)
        return in;
    if (!magic) {
        in.setStatus(QDataStream::ReadCorruptData);
        return in;
    }
    // Reached only after a whole read with the right magic; until then the caller's request keeps
    // its old values.
    request = read;
    return in;
}

QByteArray OlePipeRequest::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    prepare(out);
    out << *this;
    return bytes;
}

std::optional<OlePipeRequest> OlePipeRequest::fromBytes(const QByteArray &bytes)
{
    if (bytes.size() < OleProtocol::RequestBytes)
        return std::nullopt;
    QDataStream in(bytes.left(OleProtocol::RequestBytes));
    prepare(in);
    OlePipeRequest request;
    in >> request;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return request;
}

QByteArray OlePipeRequest::answerBytes()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    prepare(out);
    for (const QChar c : AnswerMagic)
        out << c;
    out << QChar(0);
    return bytes;
}

QByteArray OlePipeRequest::errorAnswerBytes(quint16 code)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    prepare(out);
    for (const QChar c : QStringLiteral("ZPOLE_ERR"))
        out << c;
    // 18 bytes of text and 2 of code make the same 20 bytes as the good answer.
    out << code;
    return bytes;
}

bool OlePipeRequest::isAnswer(const QByteArray &bytes)
{
    return bytes == answerBytes();
}
