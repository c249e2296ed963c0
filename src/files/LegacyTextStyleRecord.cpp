/*
 * Converts between the eight-word style record and the program's label attributes, and moves the
 * record to and from a stream. Both toAttributes variants go through attributesWith and differ
 * only in where family and colour come from. The same eight words can carry tick sizes instead,
 * and nothing in the record tells the two uses apart, so the caller must know which one it holds.
 */
#include "files/LegacyTextStyleRecord.h"

#include "core/LegacyCodes.h"
#include "core/MacFontTable.h"
#include "files/LegacyTextFields.h"
#include "plot/LAttributes.h"
#include "plot/PlotSettings.h"

#include <QDataStream>

namespace {

constexpr qint16 kStyleMask = LAttributes::Bold | LAttributes::Italic | LAttributes::Underline;
// The fifth word of a tick-size record.
constexpr qint16 kTickSizeMarker = 100;

// Family and colour are parameters because the callers derive them differently; the rest comes
// from the record.
LAttributes attributesWith(const LegacyTextStyleRecord &r, const QString &family, qint16 color)
{
    LAttributes a;
    a.rotation = r.rotation;
    a.fontFamily = family;
    a.styleFlags = qint16(r.styleBits & kStyleMask);
    a.pointSize = qint16(fromLegacyFontSize(r.size));
    a.color = color;
    a.labelKind = r.kind;
    a.eraseBackground = (r.flags & LegacyTextStyleRecord::EraseFlag) != 0;
    // The centred bit is tested first, so flags of 0x110, with both bits set, give centred text.
    a.alignment = (r.flags & LegacyTextStyleRecord::CentredFlag)  ? qint16(LAttributes::AlignCentre)
                  : (r.flags & LegacyTextStyleRecord::RightFlag) ? qint16(LAttributes::AlignRight)
                                                                  : qint16(LAttributes::AlignLeft);
    return a;
}

} // namespace

LegacyTextStyleRecord LegacyTextStyleRecord::fromAttributes(const LAttributes &a, const MacFontTable &fonts,
                                                            qint16 textSetting)
{
    LegacyTextStyleRecord r;
    r.rotation = a.rotation;
    r.fontNumber = fonts.numberForFamily(a.fontFamily);
    r.styleBits = qint16(a.styleFlags & kStyleMask);
    r.size = qint16(toLegacyFontSize(a.pointSize));
    r.color = a.color;
    r.kind = a.labelKind;
    r.textSetting = textSetting;
    // Left alignment has no bit of its own: erased, left-aligned text gives 1, erased and centred
    // text gives 17.
    r.flags = qint16((a.eraseBackground ? EraseFlag : 0)
                     | (a.alignment == LAttributes::AlignCentre ? CentredFlag : 0)
                     | (a.alignment == LAttributes::AlignRight ? RightFlag : 0));
    return r;
}

LegacyTextStyleRecord LegacyTextStyleRecord::fromDefaults(const PlotSettings &settings)
{
    // Values go in by word position and the field names do not describe them, so a record made
    // here is meant for copyLegacyTickSizes and not for toAttributes.
    const AxisOptions &axes = settings.axes;
    LegacyTextStyleRecord r;
    r.rotation = axes.majorInsideTickLength;
    r.fontNumber = axes.majorOutsideTickLength;
    r.styleBits = axes.minorInsideTickLength;
    r.size = axes.minorOutsideTickLength;
    r.color = kTickSizeMarker;
    r.kind = settings.generalOptions.errorBarLength;
    r.textSetting = axes.axisThickness;
    r.flags = settings.generalOptions.lineThickness;
    return r;
}

LAttributes LegacyTextStyleRecord::toAttributes(const MacFontTable &fonts) const
{
    return attributesWith(*this, fonts.familyForNumber(fontNumber), color);
}

LAttributes LegacyTextStyleRecord::toAttributesV7(const QString &family) const
{
    // The stored colour is a QuickDraw constant here, where toAttributes takes the word as it
    // stands.
    return attributesWith(*this, family, qint16(quickDrawColorToPaletteIndex(color)));
}

std::array<qint16, 4> copyLegacyTickSizes(const LegacyTextStyleRecord &record)
{
    return {record.rotation, record.fontNumber, record.styleBits, record.size};
}

QDataStream &readLegacyTextStyleRecord(QDataStream &in, LegacyTextStyleRecord &record)
{
    LegacyTextStyleRecord r;
    in >> r.rotation >> r.fontNumber >> r.styleBits >> r.size >> r.color >> r.kind >> r.textSetting >> r.flags;
    // Has to come before the assignment below, since a failed read would otherwise replace the
    // caller's record with partial values.
    checkLegacyStream(in);
    record = r;
    return in;
}

QDataStream &writeLegacyTextStyleRecord(QDataStream &out, const LegacyTextStyleRecord &record)
{
    // The order must match readLegacyTextStyleRecord word for word, as the record carries no tags.
    return out << record.rotation << record.fontNumber << record.styleBits << record.size << record.color
               << record.kind << record.textSetting << record.flags;
}
