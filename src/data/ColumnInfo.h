#pragma once

#include "data/NumberFormat.h"

#include <QBrush>
#include <QFont>
#include <QString>

class QDataStream;

// A column's attributes: its title, text and background colours, cell font
// and alignment, on top of the number format it shows its values with.
class ColumnInfo : public NumberFormat
{
public:
    enum Alignment : qint16 { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };

    explicit ColumnInfo(const QString &name = QString());
    ColumnInfo(const NumberFormat &format, const QString &name);
    ColumnInfo(const ColumnInfo &) = default;
    ColumnInfo &operator=(const ColumnInfo &) = default;
    ~ColumnInfo() override;

    void setName(const QString &text) { name = text; }

    bool operator==(const ColumnInfo &o) const;
    bool operator!=(const ColumnInfo &o) const { return !(*this == o); }

    // The ColumnInfo record with its NumberFormat record inside.
    void write(QDataStream &out) const;
    // Reads a ColumnInfo record. The colours read replace the colours of the
    // brushes and keep their styles. A record that fails to read throws
    // ZPException and leaves every field as it was.
    void read(QDataStream &in);

    QString name;
    QBrush textBrush{Qt::black};
    QBrush backgroundBrush{Qt::white};
    QFont font;
    qint16 alignment = AlignRight;
};

QDataStream &operator<<(QDataStream &out, const ColumnInfo &info);
QDataStream &operator>>(QDataStream &in, ColumnInfo &info);
