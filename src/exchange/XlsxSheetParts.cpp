#include "exchange/XlsxSheetParts.h"

#include "data/AbstractDataColumn.h"
#include "exchange/ExcelNumberFormat.h"
#include "exchange/XlsxZip.h"

#include <QDateTime>

#include <cstring>

namespace {

enum Token {
    Worksheet = 28,
    Cols = 29,
    Col = 30,
    Dimension = 34,
    SheetData = 36,
    Row = 37,
    C = 42,
    T = 43,
    Is = 44,
    R = 38,
    V = 45,
    F = 46,
};

// Format ids of the built-in date formats a "d" cell falls back on.
constexpr int DateFormatId = 14;
constexpr int DateTimeFormatId = 22;
// Columns of a sheet, and so the bound on a "col" range.
constexpr int SheetColumns = 16384;
// No cell with a value takes fewer bytes of its part: <c><v>1</v></c>.
constexpr qint64 MinCellBytes = 14;

// Met on every element of the sheet: told apart by length and first
// byte, with one compare to confirm.
int sheetToken(const char *name)
{
    const auto is = [name](const char *known, int token) { return std::strcmp(name, known) == 0 ? token : 0; };
    switch (std::strlen(name)) {
    case 1:
        switch (name[0]) {
        case 'c': return C;
        case 'v': return V;
        case 't': return T;
        case 'r': return R;
        case 'f': return F;
        default: return 0;
        }
    case 2: return is("is", Is);
    case 3: return name[0] == 'r' ? is("row", Row) : is("col", Col);
    case 4: return is("cols", Cols);
    case 9:
        switch (name[0]) {
        case 's': return is("sheetData", SheetData);
        case 'd': return is("dimension", Dimension);
        default: return is("worksheet", Worksheet);
        }
    default: return 0;
    }
}

bool isTextType(XlsxCellType type)
{
    return type == XlsxCellType::InlineString || type == XlsxCellType::SharedString
           || type == XlsxCellType::FormulaString;
}

// Common to both passes: the cell's start. Its attributes are read in
// one walk, each name told by its byte: a cell's names are the one-letter
// r, s and t (others are passed over); the first of a name counts, as a
// lookup by name found it.
void startCell(XlsxSheetState &sheet, const char **attributes, bool withStyle)
{
    sheet.cell = XlsxCell();
    sheet.buffer.clear();
    const char *r = nullptr;
    const char *t = nullptr;
    const char *s = nullptr;
    for (int i = 0; attributes && attributes[i] && attributes[i + 1]; i += 2) {
        const char *name = attributes[i];
        if (!name[0] || name[1])
            continue;
        const char *value = attributes[i + 1];
        if (name[0] == 'r' && !r)
            r = value;
        else if (name[0] == 't' && !t)
            t = value;
        else if (name[0] == 's' && !s)
            s = value;
    }
    placeXlsxCell(sheet, r);
    if (t) {
        sheet.cell.type = xlsxCellType(t);
        sheet.cell.flags |= XlsxCell::TypeGiven;
    }
    if (s && withStyle) {
        sheet.cell.style = xlsxInteger(s);
        sheet.cell.flags |= XlsxCell::StyleGiven;
    }
}

// A number or a shared string's index, read from the value's bytes with
// no string made; false leaves the cell to its text (a value too long for
// a cell is cut as a text first, as before).
bool readNumberBytes(XlsxCell &cell, const XlsxTextBuffer &buffer)
{
    const bool index = cell.type == XlsxCellType::SharedString;
    if (!(index || cell.type == XlsxCellType::Number || cell.type == XlsxCellType::Other) || buffer.isEmpty()
        || buffer.size() > XlsxTextBuffer::MaxCharacters)
        return false;
    bool ok = false;
    cell.number = index ? xlsxIndex(buffer.data(), buffer.size(), ok) : xlsxNumber(buffer.data(), buffer.size(), ok);
    if (!ok) {
        // What a failed read of the text gives.
        cell.number = index ? -1 : 0;
    }
    cell.flags |= XlsxCell::NumberRead;
    return true;
}

// The text of "v", and of "t" inside "is" (directly or in a run).
bool isValueText(int current, int parent)
{
    return current == V || (current == T && (parent == Is || parent == R));
}

class ScanPass : public XlsxPartParser
{
public:
    explicit ScanPass(XlsxSheetState &sheet) : m_sheet(sheet) {}

private:
    int elementToken(const char *name) const override { return sheetToken(name); }
    void startElement(int token, const char **attributes) override
    {
        if (token == Dimension) {
            XlsxRange range;
            if (parseCellRange(xlsxAttribute(attributes, "ref"), range)) {
                m_sheet.range = range;
                m_sheet.bits |= XlsxSheetState::RangeRead;
                if (range.firstRow == 0 && range.lastRow == 0)
                    m_sheet.bits |= XlsxSheetState::FirstRowMarker;
            }
        } else if (token == Row && parent() == SheetData) {
            startXlsxRow(m_sheet, xlsxAttribute(attributes, "r"));
        } else if (token == C && parent() == Row) {
            startCell(m_sheet, attributes, false);
        }
    }
    void endElement(int token) override
    {
        XlsxCell &cell = m_sheet.cell;
        if ((token == V || token == Is) && m_sheet.buffer.seen())
            cell.flags |= XlsxCell::HasValue;
        if (token != C || !(cell.flags & XlsxCell::HasValue))
            return;
        cell.flags &= ~XlsxCell::HasValue;
        m_sheet.bits |= XlsxSheetState::ValueCellMet;
        m_sheet.bits &= ~XlsxSheetState::FirstRowMarker;
        XlsxRange &range = m_sheet.range;
        if (!(m_sheet.bits & XlsxSheetState::RangeRead)) {
            // No dimension: the range starts at the first row with a value
            // and at column A, and grows with the cells of the import pass
            // (reading them all here would double the time of the open).
            m_sheet.rangeFromCells = true;
            m_sheet.bits |= XlsxSheetState::RangeRead;
            range = {cell.row, cell.row, 0, cell.column, true};
        }
        if (m_sheet.rangeFromCells && cell.row == range.firstRow)
            range.lastColumn = qMax(range.lastColumn, cell.column);
        if (cell.row != range.firstRow) {
            stop();
            m_sheet.bits |= XlsxSheetState::StoppedByCallback;
            return;
        }
        if (cell.row == range.firstRow && isTextType(cell.type))
            m_sheet.bits |= XlsxSheetState::TitleRow;
    }
    void characters(const char *, int) override
    {
        if (isValueText(current(), parent()))
            m_sheet.buffer.append(nullptr, 0);
    }

    XlsxSheetState &m_sheet;
};

class ImportPass : public XlsxPartParser
{
public:
    ImportPass(const XlsxBook &book, XlsxSheetState &sheet, XlsxSheetTarget &target)
        : m_book(book), m_sheet(sheet), m_target(target)
    {
    }

private:
    int elementToken(const char *name) const override { return sheetToken(name); }
    void startElement(int token, const char **attributes) override
    {
        if (token == Col && parent() == Cols) {
            if (m_sheet.columns.size() >= XlsxSheetState::MaxColumnStyles)
                return;
            XlsxColumnStyle column;
            column.first = qBound(1, xlsxInteger(xlsxAttribute(attributes, "min")), SheetColumns) - 1;
            column.last = qBound(1, xlsxInteger(xlsxAttribute(attributes, "max")), SheetColumns) - 1;
            if (const char *style = xlsxAttribute(attributes, "style")) {
                column.style = xlsxInteger(style);
                column.hasStyle = true;
            }
            m_sheet.columns.append(column);
        } else if (token == Row && parent() == SheetData) {
            startXlsxRow(m_sheet, xlsxAttribute(attributes, "r"));
            const char *custom = xlsxAttribute(attributes, "customFormat");
            m_sheet.rowCustomFormat = xlsxBoolean(custom, xlsxInteger(custom) != 0);
            m_sheet.rowStyle = xlsxInteger(xlsxAttribute(attributes, "s"));
        } else if (token == C && parent() == Row) {
            startCell(m_sheet, attributes, true);
        } else if (token == V || token == Is) {
            m_sheet.buffer.clear();
        } else if (token == F && parent() == C) {
            m_sheet.cell.flags |= XlsxCell::HasFormula;
        }
    }
    void endElement(int token) override
    {
        XlsxCell &cell = m_sheet.cell;
        if ((token == V || token == Is) && m_sheet.buffer.seen()) {
            const bool utf8 = token == Is || cell.type == XlsxCellType::FormulaString || cell.type == XlsxCellType::Date
                              || cell.type == XlsxCellType::InlineString;
            // The last value of the cell counts.
            cell.flags &= ~XlsxCell::NumberRead;
            cell.text.clear();
            if (utf8 || !readNumberBytes(cell, m_sheet.buffer))
                cell.text = m_sheet.buffer.text(utf8);
            cell.flags |= XlsxCell::HasValue;
            m_sheet.buffer.clear();
        } else if (token == C && (cell.flags & XlsxCell::HasValue)) {
            storeXlsxCell(m_book, m_sheet, m_target);
        } else if (token == C && (cell.flags & XlsxCell::HasFormula)) {
            ++m_sheet.formulasWithoutValue;
        }
    }
    void characters(const char *text, int length) override
    {
        if (isValueText(current(), parent()))
            m_sheet.buffer.append(text, length);
    }

    const XlsxBook &m_book;
    XlsxSheetState &m_sheet;
    XlsxSheetTarget &m_target;
};

// An ISO 8601 date, date and time, or time of day as seconds since
// 1904-01-01 00:00 (a time alone as the seconds it lasts); the clock time
// as written, whatever zone it names.
bool isoDateSeconds(const QString &text, double &seconds, bool &hasTime)
{
    static const QDate origin(1904, 1, 1);
    const QString s = text.trimmed();
    QDate date;
    QTime time(0, 0);
    const int t = s.indexOf(QLatin1Char('T'));
    QString timeText;
    if (t >= 0) {
        date = QDate::fromString(s.left(t), Qt::ISODate);
        timeText = s.mid(t + 1);
    } else if (s.contains(QLatin1Char(':'))) {
        timeText = s;
    } else {
        date = QDate::fromString(s, Qt::ISODate);
    }
    if (t >= 0 && !date.isValid())
        return false;
    if (!timeText.isEmpty()) {
        // The zone ("Z", "+01:00") is not part of the clock time.
        int end = 0;
        while (end < timeText.size() && (timeText.at(end).isDigit() || timeText.at(end) == QLatin1Char(':')
                                         || timeText.at(end) == QLatin1Char('.')))
            ++end;
        time = QTime::fromString(timeText.left(end), Qt::ISODateWithMs);
        if (!time.isValid())
            return false;
    }
    hasTime = time != QTime(0, 0);
    const double ofDay = time.msecsSinceStartOfDay() / 1000.0;
    if (!date.isValid()) {
        if (timeText.isEmpty())
            return false;
        seconds = ofDay;
        return true;
    }
    seconds = double(origin.daysTo(date)) * 86400.0 + ofDay;
    return true;
}

} // namespace

XlsxPartParser::Result scanXlsxSheet(unzFile zip, const char *partName, XlsxSheetState &sheet)
{
    sheet = XlsxSheetState();
    ScanPass pass(sheet);
    return pass.parse(zip, partName);
}

XlsxPartParser::Result importXlsxSheet(unzFile zip, const char *partName, const XlsxBook &book,
                                       XlsxSheetState &sheet, XlsxSheetTarget &target)
{
    XlsxSheetState scanned = std::move(sheet);
    sheet = XlsxSheetState();
    sheet.bits = scanned.bits & XlsxSheetState::TitleRow;
    sheet.range = scanned.range;
    sheet.rangeFromCells = scanned.rangeFromCells;
    // Nothing is made for the declared range before its cells arrive: a
    // tiny part may declare the largest sheet. What its bytes can hold
    // bounds the rows made ahead.
    const XlsxRange &range = sheet.range;
    const qint64 declaredRows = qMin(qint64(range.lastRow) - range.firstRow + 1, qint64(AbstractDataColumn::maxRows));
    const qint64 columns = qBound<qint64>(1, qint64(range.lastColumn) - range.firstColumn + 1, SheetColumns);
    const qint64 partBytes = qMax<qint64>(0, zipEntrySize(zip, partName));
    target.expectRows(int(qBound<qint64>(0, qMin(declaredRows, partBytes / MinCellBytes / columns),
                                         AbstractDataColumn::maxRows)));
    ImportPass pass(book, sheet, target);
    return pass.parse(zip, partName);
}

void storeXlsxCell(const XlsxBook &book, const XlsxSheetState &sheet, XlsxSheetTarget &target)
{
    const XlsxCell &cell = sheet.cell;
    const XlsxRange &range = sheet.range;
    XlsxStoredCell out;
    out.column = cell.column - range.firstColumn;
    if (out.column < 0 || out.column >= AbstractDataColumn::maxColumns)
        return;
    const XlsxStyles &styles = book.styles;
    out.entry = &styles.formats.entry(cellNumberFormat(styles, sheet, cell));
    const bool numberRead = cell.flags & XlsxCell::NumberRead;
    out.empty = (cell.text.isEmpty() && !numberRead) || cell.type == XlsxCellType::Error;
    out.isText = isTextType(cell.type);
    bool plainNumber = false;
    if (out.empty) {
    } else if (cell.type == XlsxCellType::SharedString) {
        bool ok = numberRead;
        const int index = numberRead ? int(cell.number) : cell.text.trimmed().toInt(&ok);
        out.text = ok && index >= 0 && index < book.shared.strings.size() ? book.shared.strings.at(index) : QString();
    } else if (out.isText) {
        out.text = cell.text;
    } else if (cell.type == XlsxCellType::Date) {
        bool hasTime = false;
        if (!isoDateSeconds(cell.text, out.number, hasTime))
            out.empty = true;
        else if (out.entry->kind != AbstractDataColumn::TimeType)
            out.entry = &styles.formats.entry(styles.formats.firstSlotOf(hasTime ? DateTimeFormatId : DateFormatId));
    } else {
        // Stored numbers always use the full stop, whatever the user's
        // decimal character.
        bool ok = numberRead;
        out.number = numberRead ? cell.number : cell.text.trimmed().toDouble(&ok);
        if (!ok || !qIsFinite(out.number))
            out.number = 0;
        if (out.entry->kind == AbstractDataColumn::TimeType) {
            const bool keepOrigin = (out.entry->flags & NumberFormat::UseTimeFormat)
                                    || (book.workbook.dateCompatibility != 0 && book.workbook.date1904 != 0);
            excelSerialToSeconds(out.number, keepOrigin);
        }
        plainNumber = cell.type != XlsxCellType::Boolean;
    }

    if ((sheet.bits & XlsxSheetState::TitleRow) && cell.row == range.firstRow) {
        out.title = true;
        out.isText = true;
        if (out.empty)
            out.text.clear();
        else if (plainNumber)
            out.text = formatImportedNumber(out.number, out.entry);
        else if (!out.isText)
            out.text = cell.text;
        out.empty = false;
        out.row = -1;
        target.storeCell(out);
        return;
    }
    const qint64 row = qint64(cell.row) - range.firstRow - ((sheet.bits & XlsxSheetState::TitleRow) ? 1 : 0);
    if (row < 0 || row >= AbstractDataColumn::maxRows)
        return;
    out.row = int(row);
    target.storeCell(out);
}
