#include "core/StreamPrimitives.h"

#include "core/ZPException.h"
#include "core/TextCodecList.h"
#include "core/MacPoint.h"
#include "core/MacRect.h"

#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QIODevice>
#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>

namespace {

void swapBytesN(char *buffer, qsizetype offset, int count, int width)
{
    if (!buffer || count <= 0)
        return;
    char *p = buffer + offset;
    for (int i = 0; i < count; ++i, p += width)
        std::reverse(p, p + width);
}

// Sets the stream's floating-point precision for the life of the guard.
class PrecisionGuard
{
public:
    PrecisionGuard(QDataStream &s, QDataStream::FloatingPointPrecision p)
        : m_stream(s), m_saved(s.floatingPointPrecision())
    {
        m_stream.setFloatingPointPrecision(p);
    }
    ~PrecisionGuard() { m_stream.setFloatingPointPrecision(m_saved); }

private:
    QDataStream &m_stream;
    QDataStream::FloatingPointPrecision m_saved;
};

} // namespace

void swapBytes64(char *buffer, qsizetype offset, int count) { swapBytesN(buffer, offset, count, 8); }
void swapBytes32(char *buffer, qsizetype offset, int count) { swapBytesN(buffer, offset, count, 4); }
void swapBytes16(char *buffer, qsizetype offset, int count) { swapBytesN(buffer, offset, count, 2); }

QByteArray encodeWithAppCodec(const QString &text, int maxBytes)
{
    QByteArray bytes = TextCodecList::applicationCodec()->fromUnicode(text);
    if (maxBytes > 0 && bytes.size() > maxBytes)
        bytes.truncate(maxBytes);
    return bytes;
}

QString decodeWithAppCodec(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QString();
    return TextCodecList::applicationCodec()->toUnicode(bytes);
}

QByteArray toFixedCString(const QString &text, int width, char pad)
{
    if (width <= 0)
        return QByteArray();
    QByteArray field(width, pad);
    const QByteArray bytes = encodeWithAppCodec(text);
    std::memcpy(field.data(), bytes.constData(), size_t(std::min<int>(width, bytes.size())));
    field[width - 1] = 0;
    return field;
}

QByteArray toShortString(const QByteArray &bytes)
{
    const int n = std::min<int>(bytes.size(), 255);
    QByteArray out;
    out.reserve(n + 1);
    out.append(char(quint8(n)));
    out.append(bytes.constData(), n);
    return out;
}

QByteArray fromShortString(const char *data, int bufferLength)
{
    if (!data || bufferLength <= 0)
        return QByteArray();
    const int n = std::min<int>(quint8(data[0]), bufferLength - 1);
    return QByteArray(data + 1, n);
}

char *copyToCString(char *buffer, const QByteArray &bytes, int bufferSize)
{
    if (!buffer || bufferSize <= 0)
        return buffer;
    const int n = bytes.size() < bufferSize ? bytes.size() : bufferSize - 1;
    std::memcpy(buffer, bytes.constData(), size_t(n));
    buffer[n] = 0;
    return buffer;
}

double readDouble(QDataStream &in)
{
    PrecisionGuard guard(in, QDataStream::DoublePrecision);
    double value = 0;
    in >> value;
    return value;
}

void readDoubles(QDataStream &in, double *values, int count)
{
    PrecisionGuard guard(in, QDataStream::DoublePrecision);
    for (int i = 0; i < count; ++i) {
        values[i] = 0;
        in >> values[i];
    }
}

void readFloatsAsDoubles(QDataStream &in, double *values, int count)
{
    PrecisionGuard guard(in, QDataStream::SinglePrecision);
    for (int i = 0; i < count; ++i) {
        float f = 0;
        in >> f;
        values[i] = f;
    }
}

float readFloat(QDataStream &in)
{
    PrecisionGuard guard(in, QDataStream::SinglePrecision);
    float value = 0;
    in >> value;
    return value;
}

void readFloats(QDataStream &in, float *values, int count)
{
    PrecisionGuard guard(in, QDataStream::SinglePrecision);
    for (int i = 0; i < count; ++i) {
        values[i] = 0;
        in >> values[i];
    }
}

void readInt16s(QDataStream &in, qint16 *values, int count)
{
    for (int i = 0; i < count; ++i) {
        values[i] = 0;
        in >> values[i];
    }
}

void readInt32s(QDataStream &in, qint32 *values, int count)
{
    for (int i = 0; i < count; ++i) {
        values[i] = 0;
        in >> values[i];
    }
}

void readInt16sAsInt32s(QDataStream &in, qint32 *values, int count)
{
    for (int i = 0; i < count; ++i) {
        qint16 v = 0;
        in >> v;
        values[i] = v;
    }
}

int readUInt16(QDataStream &in)
{
    quint16 v = 0;
    in >> v;
    return v;
}

int readUInt8(QDataStream &in)
{
    quint8 v = 0;
    in >> v;
    return v;
}

void skipBytes(QDataStream &in, int count)
{
    for (int i = 0; i < count; ++i) {
        quint8 v;
        in >> v;
    }
}

void readMacPoints(QDataStream &in, MacPoint *points, int count)
{
    for (int i = 0; i < count; ++i)
        in >> points[i];
}

void readMacRects(QDataStream &in, MacRect *rects, int count)
{
    for (int i = 0; i < count; ++i)
        in >> rects[i];
}

namespace {

void readFontCommon(QDataStream &in, QFont &font, bool full)
{
    QString family;
    qint16 pointSize = 0;
    qint8 bold = 0, italic = 0, underline = 0, overline = 0, strikeOut = 0;
    in >> family >> pointSize >> bold >> italic >> underline;
    if (full)
        in >> overline >> strikeOut;
    font = pointSize > 0 ? QFont(family, pointSize) : QFont(family);
    font.setWeight(bold ? 75 : 50);
    font.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
    font.setUnderline(underline != 0);
    if (full) {
        font.setOverline(overline != 0);
        font.setStrikeOut(strikeOut != 0);
    }
}

void writeFontCommon(QDataStream &out, const QFont &font, bool full)
{
    out << font.family() << qint16(font.pointSize()) << qint8(font.weight() > 57 ? 1 : 0)
        << qint8(font.style() != QFont::StyleNormal ? 1 : 0) << qint8(font.underline() ? 1 : 0);
    if (full)
        out << qint8(font.overline() ? 1 : 0) << qint8(font.strikeOut() ? 1 : 0);
}

} // namespace

void readFont(QDataStream &in, QFont &font) { readFontCommon(in, font, false); }
void readFontFull(QDataStream &in, QFont &font) { readFontCommon(in, font, true); }

namespace {

// Qt's colour models as its stream stores them.
enum StoredSpec : qint8 { SpecInvalid = 0, SpecRgb = 1, SpecHsv = 2, SpecCmyk = 3, SpecHsl = 4, SpecExtendedRgb = 5 };
// Hues are hundredths of a degree; 36000 is Qt's own 1.0, and the largest
// word stands for "no hue" (a grey).
constexpr quint16 MaxHue = 36000;
constexpr quint16 NoHue = 0xffff;
// Extended components go through qRound(value * 65535) in Qt's
// conversions: beyond this they would overflow an int.
constexpr float MaxExtendedComponent = 16.0f;

// A half-precision value from its bits (no denormal is lost: the values
// only need a range check).
float halfToFloat(quint16 bits)
{
    const int exponent = (bits >> 10) & 0x1f;
    const int mantissa = bits & 0x3ff;
    const float sign = (bits & 0x8000) ? -1.0f : 1.0f;
    if (exponent == 0x1f)
        return mantissa ? std::numeric_limits<float>::quiet_NaN() : sign * std::numeric_limits<float>::infinity();
    if (exponent == 0)
        return sign * std::ldexp(float(mantissa), -24);
    return sign * std::ldexp(float(mantissa | 0x400), exponent - 25);
}

bool extendedComponentOk(quint16 bits, float low, float high)
{
    const float v = halfToFloat(bits);
    return std::isfinite(v) && v >= low && v <= high;
}

bool colorFieldsValid(qint8 colorSpec, quint16 alpha, quint16 c1, quint16 c2, quint16 c3)
{
    switch (colorSpec) {
    case SpecInvalid:
    case SpecRgb:
    case SpecCmyk:
        return true;
    case SpecHsv:
    case SpecHsl:
        return c1 <= MaxHue || c1 == NoHue;
    case SpecExtendedRgb:
        return extendedComponentOk(alpha, 0.0f, 1.0f)
               && extendedComponentOk(c1, -MaxExtendedComponent, MaxExtendedComponent)
               && extendedComponentOk(c2, -MaxExtendedComponent, MaxExtendedComponent)
               && extendedComponentOk(c3, -MaxExtendedComponent, MaxExtendedComponent);
    default:
        return false;
    }
}

} // namespace

QColor readColor(QDataStream &in)
{
    QColor color;
    // Streams older than Qt 4 hold a plain RGB word, which is always a colour.
    if (in.version() < QDataStream::Qt_4_0) {
        in >> color;
        return color;
    }
    qint8 colorSpec = 0;
    quint16 alpha = 0, c1 = 0, c2 = 0, c3 = 0, pad = 0;
    in >> colorSpec >> alpha >> c1 >> c2 >> c3 >> pad;
    if (in.status() != QDataStream::Ok)
        return QColor();
    if (!colorFieldsValid(colorSpec, alpha, c1, c2, c3))
        throwDamagedStream();
    // The checked words through Qt's own reader: the colour is exactly the
    // one written, padding word and all.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(in.version());
        out << colorSpec << alpha << c1 << c2 << c3 << pad;
    }
    QDataStream again(bytes);
    again.setVersion(in.version());
    again >> color;
    return color;
}

void writeDouble(QDataStream &out, double value)
{
    PrecisionGuard guard(out, QDataStream::DoublePrecision);
    out << value;
}

void writeDoubles(QDataStream &out, const double *values, int count)
{
    PrecisionGuard guard(out, QDataStream::DoublePrecision);
    for (int i = 0; i < count; ++i)
        out << values[i];
}

void writeDoublesAsFloats(QDataStream &out, const double *values, int count)
{
    PrecisionGuard guard(out, QDataStream::SinglePrecision);
    for (int i = 0; i < count; ++i)
        out << float(values[i]);
}

void writeFloat(QDataStream &out, float value)
{
    PrecisionGuard guard(out, QDataStream::SinglePrecision);
    out << value;
}

void writeFloats(QDataStream &out, const float *values, int count)
{
    PrecisionGuard guard(out, QDataStream::SinglePrecision);
    for (int i = 0; i < count; ++i)
        out << values[i];
}

void writeInt16s(QDataStream &out, const qint16 *values, int count)
{
    for (int i = 0; i < count; ++i)
        out << values[i];
}

void writeInt32s(QDataStream &out, const qint32 *values, int count)
{
    for (int i = 0; i < count; ++i)
        out << values[i];
}

void writeInt32sAsInt16s(QDataStream &out, const qint32 *values, int count)
{
    for (int i = 0; i < count; ++i)
        out << qint16(quint16(quint32(values[i]) & 0xFFFFu));
}

void writeZeroBytes(QDataStream &out, int count)
{
    for (int i = 0; i < count; ++i)
        out << quint8(0);
}

void writeFixedField(QDataStream &out, const char *data, int length, int width, char pad)
{
    if (width <= 0)
        return;
    const int n = std::max(0, std::min(length, width - 1));
    if (n > 0)
        out.writeRawData(data, n);
    for (int i = n; i < width; ++i)
        out << qint8(pad);
}

void writeStrings(QDataStream &out, const QStringList &list, int first, int count)
{
    for (int i = 0; i < count; ++i) {
        const int at = first + i;
        // A list shorter than asked for still writes count strings, so the
        // reader stays aligned.
        out << (at >= 0 && at < list.size() ? list.at(at) : QString());
    }
}

void writeMacPoints(QDataStream &out, const MacPoint *points, int count)
{
    for (int i = 0; i < count; ++i)
        out << points[i];
}

void writeMacRects(QDataStream &out, const MacRect *rects, int count)
{
    for (int i = 0; i < count; ++i)
        out << rects[i];
}

void writeFont(QDataStream &out, const QFont &font) { writeFontCommon(out, font, false); }
void writeFontFull(QDataStream &out, const QFont &font) { writeFontCommon(out, font, true); }

qint64 streamBytesLeft(const QDataStream &in)
{
    QIODevice *device = in.device();
    if (!device)
        return 0;
    if (device->isSequential())
        return -1;
    return std::max<qint64>(0, device->size() - device->pos());
}

void throwDamagedStream()
{
    throw ZPException(8, 16);
}

void checkStreamCount(const QDataStream &in, qint64 count, qint64 bytesPerElement, qint64 limit)
{
    if (count < 0 || (limit >= 0 && count > limit))
        throwDamagedStream();
    const qint64 left = streamBytesLeft(in);
    if (left >= 0 && bytesPerElement > 0 && count > left / bytesPerElement)
        throwDamagedStream();
}
