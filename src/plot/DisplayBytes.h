#pragma once

#include <QPointF>
#include <QRectF>
#include <QtEndian>

#include <cstring>

// Reading and writing the packed little-endian operands of display-list
// commands at any byte offset (no alignment).
struct DisplayBytes
{
    static qint16 int16At(const char *p) { return qFromLittleEndian<qint16>(p); }
    static qint32 int32At(const char *p) { return qFromLittleEndian<qint32>(p); }
    static double doubleAt(const char *p)
    {
        const quint64 bits = qFromLittleEndian<quint64>(p);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    static QPointF pointAt(const char *p) { return QPointF(doubleAt(p), doubleAt(p + 8)); }
    // Stored as top, left, bottom, right; the rectangle is not normalised.
    static QRectF rectAt(const char *p)
    {
        const double top = doubleAt(p);
        const double left = doubleAt(p + 8);
        const double bottom = doubleAt(p + 16);
        const double right = doubleAt(p + 24);
        return QRectF(QPointF(left, top), QPointF(right, bottom));
    }

    static char *putInt16(char *p, qint16 v)
    {
        qToLittleEndian<qint16>(v, p);
        return p + 2;
    }
    static char *putInt32(char *p, qint32 v)
    {
        qToLittleEndian<qint32>(v, p);
        return p + 4;
    }
    static char *putDouble(char *p, double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        qToLittleEndian<quint64>(bits, p);
        return p + 8;
    }
    static char *putPoint(char *p, double x, double y) { return putDouble(putDouble(p, x), y); }
    static char *putRect(char *p, const QRectF &r)
    {
        p = putDouble(p, r.top());
        p = putDouble(p, r.left());
        p = putDouble(p, r.bottom());
        return putDouble(p, r.right());
    }
};
