/*
 * Converts between the stored style run and the one used in memory, and streams the stored form.
 * Font numbers need the font table and sizes go through the legacy size helpers, while the colour
 * passes unchanged.
 */
#include "files/LegacyStyleRun.h"

#include "core/LegacyCodes.h"
#include "core/MacFontTable.h"
#include "core/ZPStyleRun.h"
#include "files/LegacyTextFields.h"

#include <QDataStream>

LegacyStyleRun LegacyStyleRun::fromStyleRun(const ZPStyleRun &run, const MacFontTable &fonts)
{
    LegacyStyleRun r;
    // Limiting comes before the narrowing: a start of 40000 becomes 32767, where a bare cast would
    // give -25536.
    r.start = qint16(qBound(0, int(run.start), 32767));
    r.fontNumber = fonts.numberForFamily(run.family());
    r.styleBits = qint16((run.isBold() ? Bold : 0) | (run.isItalic() ? Italic : 0) | (run.isUnderline() ? Underline : 0));
    r.size = qint16(toLegacyFontSize(run.pointSize()));
    r.color = run.color;
    return r;
}

ZPStyleRun LegacyStyleRun::toStyleRun(const QString &family) const
{
    ZPStyleRun run(QFont(family), color, start);
    run.setPointSize(fromLegacyFontSize(size));
    // Style bits of 5 give bold and underline without italic.
    run.setBold(styleBits & Bold);
    if (styleBits & Italic)
        run.setFontStyle(QFont::StyleItalic);
    run.setUnderline(styleBits & Underline);
    return run;
}

ZPStyleRun convertLegacyStyleRun(const LegacyStyleRun &run, const MacFontTable &fonts)
{
    return run.toStyleRun(fonts.familyForNumber(run.fontNumber));
}

QDataStream &readLegacyStyleRun(QDataStream &in, LegacyStyleRun &run)
{
    LegacyStyleRun r;
    in >> r.start >> r.fontNumber >> r.styleBits >> r.size >> r.color;
    checkLegacyStream(in);
    // Only reading raises the size; writing passes a 0 on as it is.
    r.size = qMax<qint16>(r.size, 1);
    run = r;
    return in;
}

QDataStream &writeLegacyStyleRun(QDataStream &out, const LegacyStyleRun &run)
{
    return out << run.start << run.fontNumber << run.styleBits << run.size << run.color;
}
