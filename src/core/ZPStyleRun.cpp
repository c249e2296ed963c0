/*
 * Streams and edits one style run, a font with a colour number and a start position; records of
 * version 1 hold the font in Qt's own stream form, other accepted versions in the full form that
 * write() uses.
 */
#include "core/ZPStyleRun.h"

#include "core/AppServices.h"
#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"

#include <QDataStream>

#include <algorithm>

ZPStyleRun::ZPStyleRun() : font(appFont(0)) {}

ZPStyleRun::ZPStyleRun(const QFont &font_, int color_, int start_)
    : font(font_), color(qint16(color_)), start(start_)
{
}

ZPStyleRun::~ZPStyleRun() = default;

QDataStream &ZPStyleRun::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::ZPStyleRun);
    writeFontFull(out, font);
    out << color << start;
    return out;
}

QDataStream &ZPStyleRun::read(QDataStream &in)
{
    const qint16 version = readRecordHeader(in, RecordTags::ZPStyleRun);
    QFont f;
    if (version == 1)
        in >> f;
    else
        readFontFull(in, f);
    qint16 c = 0;
    qint32 s = 0;
    in >> c >> s;
    // All three change together or not at all, so a stream that runs out leaves the run as it was.
    if (in.status() == QDataStream::Ok) {
        font = f;
        color = c;
        start = s;
    }
    return in;
}

void ZPStyleRun::setBold(bool on)
{
    font.setWeight(on ? 75 : 50);
}

bool ZPStyleRun::isBold() const
{
    // Also true for weights between normal and bold, such as demi-bold at 63.
    return font.weight() > 57;
}

void ZPStyleRun::setFontStyle(QFont::Style style)
{
    font.setStyle(style);
}

bool ZPStyleRun::isItalic() const
{
    return font.style() == QFont::StyleItalic || font.style() == QFont::StyleOblique;
}

void ZPStyleRun::setPointSize(int size)
{
    font.setPointSize(size < 2 ? 1 : size);
}

void ZPStyleRun::setColor(int c)
{
    // The clamp turns -1, which means keeping the current pen, into 0; that value can come from
    // the constructor, the field or a stream, but not from here.
    color = qint16(std::clamp(c, 0, 71));
}
