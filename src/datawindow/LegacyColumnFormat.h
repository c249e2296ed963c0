#pragma once

#include "data/NumberFormat.h"

#include <QByteArray>
#include <QString>

class ColumnInfo;
class QDataStream;

// One column's number format and name in an older data document (136
// bytes).
struct LegacyColumnFormat
{
    static constexpr int NameBytes = 128;

    qint8 marker = 90;
    qint8 notation = 2;
    qint8 dateFormat = 1;
    qint8 timeFormat = 0;
    qint8 digits = 5;
    qint8 reserved = 0;
    qint16 flags = 0;
    // Zero-terminated in the application's text encoding; at most 127 bytes.
    QByteArray name = QByteArray(NameBytes, '\0');

    static LegacyColumnFormat fromColumnInfo(const ColumnInfo &info);
    NumberFormat toNumberFormat() const;
    // The name field up to its first zero byte (all 128 bytes without one).
    QString columnName() const;
};

void readLegacyColumnFormat(QDataStream &in, LegacyColumnFormat &f);
void writeLegacyColumnFormat(QDataStream &out, const LegacyColumnFormat &f);
