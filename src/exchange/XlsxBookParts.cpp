/*
 * Reads four XML parts of a workbook archive into the caller's structures. For each part a small
 * parser turns element names into tokens and acts on the start, end and text of the elements it
 * knows. The public functions bind such a parser by reference to the output, run it on one fixed
 * archive path and hand back its result. The handlers write as they go and nothing is rolled back,
 * so what was stored before a failure stays in the output.
 */
#include "exchange/XlsxBookParts.h"

#include "exchange/ExcelNumberFormat.h"

#include <QList>

#include <climits>
#include <cstring>

namespace {

struct TokenName
{
    const char *name;
    int token;
};

// Gives 0 for a name that is not in the table. The parts number their own tokens from 1 up, so 0
// cannot be mistaken for one of them. The comparison is exact: "Sheet" or a prefixed "x:sheet"
// does not match "sheet".
template<size_t N>
int tokenOf(const TokenName (&table)[N], const char *name)
{
    for (const TokenName &t : table) {
        if (std::strcmp(t.name, name) == 0)
            return t.token;
    }
    return 0;
}

class WorkbookPart : public XlsxPartParser
{
public:
    explicit WorkbookPart(XlsxWorkbookInfo &workbook) : m_workbook(workbook) {}

private:
    enum { Workbook = 1, WorkbookPr = 2, Sheets = 5, Sheet = 6 };
    int elementToken(const char *name) const override
    {
        static const TokenName table[] = {
            {"workbook", Workbook}, {"workbookPr", WorkbookPr}, {"sheets", Sheets}, {"sheet", Sheet}};
        return tokenOf(table, name);
    }
    void startElement(int token, const char **attributes) override
    {
        if (token == WorkbookPr) {
            m_workbook.date1904 = xlsxBoolean(xlsxAttribute(attributes, "date1904"), m_workbook.date1904);
            m_workbook.dateCompatibility =
                xlsxBoolean(xlsxAttribute(attributes, "dateCompatibility"), m_workbook.dateCompatibility);
        } else if (token == Sheet && m_workbook.sheets.size() < XlsxWorkbookInfo::MaxSheets) {
            XlsxSheetEntry entry;
            if (const char *name = xlsxAttribute(attributes, "name"))
                entry.name = QString::fromUtf8(name);
            // The id is asked for under the literal prefix "r"; nothing here resolves the
            // namespace behind it.
            if (const char *id = xlsxAttribute(attributes, "r:id"))
                entry.relationId = id;
            // A sheet that lacks its name or id is still appended, with that field empty, so an
            // index in the list stays the sheet's place in the part.
            m_workbook.sheets.append(entry);
        }
    }
    void endElement(int) override {}
    void characters(const char *, int) override {}

    XlsxWorkbookInfo &m_workbook;
};

class RelationshipsPart : public XlsxPartParser
{
public:
    explicit RelationshipsPart(QHash<QByteArray, QByteArray> &targets) : m_targets(targets) {}

private:
    enum { Relationships = 1, Relationship = 2 };
    // Far more than a workbook's sheets, styles and the rest.
    static constexpr int MaxRelationships = 4 * XlsxWorkbookInfo::MaxSheets;
    int elementToken(const char *name) const override
    {
        static const TokenName table[] = {{"Relationships", Relationships}, {"Relationship", Relationship}};
        return tokenOf(table, name);
    }
    void startElement(int token, const char **attributes) override
    {
        const char *id = xlsxAttribute(attributes, "Id");
        const char *target = xlsxAttribute(attributes, "Target");
        // Targets are stored already resolved: "worksheets/sheet1.xml" goes in as
        // "xl/worksheets/sheet1.xml". A repeated id replaces the earlier target, but once the
        // table holds MaxRelationships (4000) entries, even a repeat is ignored.
        if (token == Relationship && id && target && m_targets.size() < MaxRelationships)
            m_targets.insert(QByteArray(id), xlsxPartPath(QByteArray(target)));
    }
    void endElement(int) override {}
    void characters(const char *, int) override {}

    QHash<QByteArray, QByteArray> &m_targets;
};

// One buffer collects a whole "si" element. A string split into formatted runs, with "ab" in one
// "t" and "cd" in the next, therefore comes out as the single string "abcd" when the "si" ends.
class SharedStringsPart : public XlsxPartParser
{
public:
    explicit SharedStringsPart(XlsxSharedStrings &shared) : m_shared(shared) {}

private:
    enum { Sst = 9, Si = 12, R = 13, T = 14 };
    int elementToken(const char *name) const override
    {
        static const TokenName table[] = {{"sst", Sst}, {"si", Si}, {"r", R}, {"t", T}};
        return tokenOf(table, name);
    }
    void startElement(int token, const char **) override
    {
        if (token == Si)
            m_buffer.clear();
    }
    void endElement(int token) override
    {
        if (token != Si)
            return;
        // Every string takes its index, so those past the bounds read as
        // empty rather than shifting the rest.
        if (m_shared.strings.size() < XlsxSharedStrings::MaxStrings) {
            QString text = m_buffer.text(true);
            // The total counts dropped strings too and never goes down. With 67108860 characters
            // counted, a string of 10 makes 67108870, past the limit of 67108864; that string and
            // each one after it, however short, is stored empty.
            m_shared.characters += text.size();
            if (m_shared.characters > XlsxSharedStrings::MaxCharacters)
                text.clear();
            m_shared.strings.append(text);
        }
        m_buffer.clear();
    }
    void characters(const char *text, int length) override
    {
        // Only the text elements hold the string; the layout between them
        // is not part of it.
        if (current() == T)
            m_buffer.append(text, length);
    }

    XlsxSharedStrings &m_shared;
    XlsxTextBuffer m_buffer;
};

class StylesPart : public XlsxPartParser
{
public:
    explicit StylesPart(XlsxStyles &styles) : m_styles(styles) {}

private:
    enum { StyleSheet = 15, NumFmts = 16, NumFmt = 18, CellStyleXfs = 21, CellXfs = 22, Xf = 23 };
    int elementToken(const char *name) const override
    {
        static const TokenName table[] = {{"styleSheet", StyleSheet}, {"numFmts", NumFmts},
                                          {"numFmt", NumFmt},         {"cellStyleXfs", CellStyleXfs},
                                          {"cellXfs", CellXfs},       {"xf", Xf}};
        return tokenOf(table, name);
    }
    void startElement(int token, const char **attributes) override
    {
        // The parent decides: a "numFmt" can also stand inside a differential format, and taking
        // that one would add a slot no cell style refers to.
        if (token == NumFmt && parent() == NumFmts) {
            if (m_styles.formats.isFull())
                return;
            const char *code = xlsxAttribute(attributes, "formatCode");
            const ExcelFormatEntry entry = excelFormatEntry(code ? QString::fromUtf8(code) : QString());
            const char *id = xlsxAttribute(attributes, "numFmtId");
            // The id is clamped before it is narrowed: 70000 becomes 32767, where a bare cast
            // would wrap to 4464 and pass for another format's id. A missing or empty id is stored
            // as 0.
            m_styles.formats.append(id && *id ? qint16(qBound(-32768, xlsxInteger(id), 32767)) : qint16(0), entry);
        } else if (token == Xf && (parent() == CellStyleXfs || parent() == CellXfs)) {
            const bool styleFormat = parent() == CellStyleXfs;
            QVector<XlsxStyleEntry> &list = styleFormat ? m_styles.cellStyleFormats : m_styles.cellFormats;
            int &count = styleFormat ? m_styles.cellStyleFormatCount : m_styles.cellFormatCount;
            // The count runs on after the list has stopped at MaxEntries, so it tells how many
            // entries the part holds; it halts at INT_MAX instead of overflowing. An index has to
            // be checked against the list's size as well, as cellNumberFormat does.
            if (count < INT_MAX)
                ++count;
            if (list.size() >= XlsxStyles::MaxEntries)
                return;
            // Without applyNumberFormat an entry's own number format holds,
            // for cell formats too, as the writers that leave it out mean
            // (their dates would otherwise read as plain numbers).
            XlsxStyleEntry entry;
            entry.applyNumberFormat = 1;
            // A cell format without an xfId keeps 0 and so refers to the first cell-style format.
            // A cell-style format starts at -1, which refers to none.
            if (styleFormat)
                entry.xfId = -1;
            auto take = [&](const char *name, qint16 &field) {
                if (const char *value = xlsxAttribute(attributes, name))
                    field = qint16(qBound(-32768, xlsxInteger(value), 32767));
            };
            take("numFmtId", entry.numFmtId);
            take("xfId", entry.xfId);
            // A 0 stored here makes cellNumberFormat pass over the entry's own numFmtId and look
            // at the cell-style format that xfId names.
            if (const char *apply = xlsxAttribute(attributes, "applyNumberFormat"))
                entry.applyNumberFormat = qint16(xlsxBoolean(apply, xlsxInteger(apply) != 0));
            list.append(entry);
        }
    }
    void endElement(int) override {}
    void characters(const char *, int) override {}

    XlsxStyles &m_styles;
};

} // namespace

XlsxPartParser::Result readXlsxWorkbook(unzFile zip, XlsxWorkbookInfo &workbook)
{
    WorkbookPart part(workbook);
    return part.parse(zip, "xl/workbook.xml");
}

XlsxPartParser::Result readXlsxRelationships(unzFile zip, QHash<QByteArray, QByteArray> &targets)
{
    RelationshipsPart part(targets);
    return part.parse(zip, "xl/_rels/workbook.xml.rels");
}

XlsxPartParser::Result readXlsxSharedStrings(unzFile zip, XlsxSharedStrings &shared)
{
    SharedStringsPart part(shared);
    return part.parse(zip, "xl/sharedStrings.xml");
}

XlsxPartParser::Result readXlsxStyles(unzFile zip, XlsxStyles &styles)
{
    // Starting afresh brings back the built-in formats and sets both counts to zero, so that
    // indices match this part alone. The other three readers add to whatever the caller passes in.
    styles = XlsxStyles();
    StylesPart part(styles);
    return part.parse(zip, "xl/styles.xml");
}

// Splits the path at its slashes and keeps a stack of steps. "../media/./a.xml" is first
// "xl/../media/./a.xml"; ".." takes "xl" off again, "." is skipped, and "media/a.xml" is left,
// without a leading slash.
QByteArray xlsxPartPath(const QByteArray &target)
{
    const QByteArray whole = target.startsWith('/') ? target.mid(1) : QByteArrayLiteral("xl/") + target;
    QList<QByteArray> kept;
    for (const QByteArray &step : whole.split('/')) {
        if (step.isEmpty() || step == ".")
            continue;
        if (step == "..") {
            // A ".." with nothing left to take off is dropped, so the result cannot climb above
            // the archive's root.
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept.append(step);
    }
    return kept.isEmpty() ? QByteArray() : kept.join('/');
}
