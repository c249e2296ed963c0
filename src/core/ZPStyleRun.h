#pragma once

#include <QFont>
#include <QString>
#include <QtGlobal>

class QDataStream;

// One style run of a rich text label: the font and palette colour of the
// characters from start to the next run's start (or the end of the text).
class ZPStyleRun
{
public:
    // The application's default text font, colour 7 (black), start 0.
    ZPStyleRun();
    ZPStyleRun(const QFont &font, int color, int start);
    ZPStyleRun(const ZPStyleRun &) = default;
    ZPStyleRun &operator=(const ZPStyleRun &) = default;
    virtual ~ZPStyleRun();

    // The tagged record (version 2): the font record (family, point size
    // and five style flags), the colour and the start.
    virtual QDataStream &write(QDataStream &out) const;
    // Reads version 2, and version 1 whose font is Qt's own font record.
    // A wrong tag or version throws; the run is then left as it was, and
    // so it is when the stream runs out.
    virtual QDataStream &read(QDataStream &in);

    // Weight 75 or 50; bold when the weight is above 57.
    void setBold(bool on);
    bool isBold() const;
    void setFontStyle(QFont::Style style);
    // Italic or oblique.
    bool isItalic() const;
    void setUnderline(bool on) { font.setUnderline(on); }
    void setOverline(bool on) { font.setOverline(on); }
    void setStrikeOut(bool on) { font.setStrikeOut(on); }
    bool isUnderline() const { return font.underline(); }
    bool isOverline() const { return font.overline(); }
    bool isStrikeOut() const { return font.strikeOut(); }
    // Sizes below 2 become 1.
    void setPointSize(int size);
    int pointSize() const { return font.pointSize(); }
    void setFamily(const QString &family) { font.setFamily(family); }
    QString family() const { return font.family(); }
    // Clamped into the palette, 0..71.
    void setColor(int color);

    bool operator==(const ZPStyleRun &o) const
    {
        return font == o.font && color == o.color && start == o.start;
    }
    bool operator!=(const ZPStyleRun &o) const { return !(*this == o); }

    QFont font;
    // Palette index of the text colour; -1 draws in the painter's own pen.
    qint16 color = 7;
    qint32 start = 0;
};
