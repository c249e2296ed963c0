#include "exchange/BiffWorkbookReader.h"

#include "datawindow/DataWindow.h"
#include "exchange/BiffRecord.h"
#include "exchange/BiffSheetCells.h"
#include "exchange/BiffStreamReader.h"
#include "exchange/BiffValues.h"
#include "exchange/CompoundFile.h"
#include "exchange/CompoundStream.h"
#include "exchange/ExcelCellImport.h"
#include "exchange/ExcelImportWindow.h"
#include "exchange/ExcelNumberFormat.h"

#include <QFile>

BiffWorkbookReader::BiffWorkbookReader(BiffStreamReader &reader) : m_reader(reader) {}

bool BiffWorkbookReader::read()
{
    while (!m_reader.atEnd()) {
        int version = -1;
        int type = -1;
        if (m_reader.findNextBof(version, type))
            return true;
        if (type < 0)
            break;
        if (m_version == 0)
            m_version = version;
        if (type == Globals) {
            if (readSubstream(nullptr))
                return true;
        } else if (type == Worksheet) {
            if (readSheet())
                return true;
        } else if (skipNestedSubstream()) {
            return true;
        }
    }
    return false;
}

bool BiffWorkbookReader::readSheet()
{
    ++m_sheet;
    const BiffStreamReader::State saved = m_reader.save();
    int title = NoTitleRow;
    if (scanSheetTitleRow(title))
        return true;
    if (title == EmptySheet)
        return false;
    if (m_reader.restore(saved))
        return true;
    ExcelImportWindow window;
    if (!window.window())
        return true;
    const QString name = m_sheetNames.value(m_sheet);
    if (!name.isEmpty())
        window.setName(name);
    BiffSheetCells cells(window, 0, 0);
    m_titleRow = title == HasTitleRow;
    if (readSubstream(&cells))
        return true;
    window.complete();
    return false;
}

bool BiffWorkbookReader::skipNestedSubstream()
{
    int depth = 1;
    while (depth > 0) {
        if (m_reader.atEnd() || m_reader.readBiffRecord() || m_reader.record().type < 0)
            return true;
        if (m_reader.record().type == BiffStreamReader::BofType)
            ++depth;
        else if (m_reader.record().type == Eof)
            --depth;
    }
    return false;
}

bool BiffWorkbookReader::readSubstream(BiffSheetCells *cells)
{
    for (;;) {
        // A stream cut inside a substream is a damaged file.
        if (m_reader.atEnd() || m_reader.readBiffRecord() || m_reader.record().type < 0)
            return true;
        const BiffRecord &r = m_reader.record();
        if (r.type == Eof)
            return false;
        if (r.type == BiffStreamReader::BofType) {
            if (skipNestedSubstream())
                return true;
            continue;
        }
        if (handle(r, cells))
            return true;
    }
}

bool BiffWorkbookReader::scanSheetTitleRow(int &titleRow)
{
    titleRow = NoTitleRow;
    qint64 firstRow = -1;
    bool cellMet = false;
    for (;;) {
        if (m_reader.atEnd() || m_reader.readBiffRecord() || m_reader.record().type < 0)
            return true;
        const BiffRecord &r = m_reader.record();
        switch (r.type) {
        case Dimensions: {
            const bool biff8 = !isBiff5();
            if (!r.has(biff8 ? 12 : 8))
                break;
            firstRow = biff8 ? r.u32(0) : r.u16(0);
            const qint64 limit = biff8 ? r.u32(4) : r.u16(2);
            if (firstRow == 0 && limit == 0) {
                titleRow = EmptySheet;
                return false;
            }
            break;
        }
        case Label:
        case LabelSst:
        case RString:
            if (!r.has(4))
                break;
            if (r.u16(0) != firstRow)
                return false;
            titleRow = HasTitleRow;
            cellMet = true;
            break;
        case Formula:
            if (!r.has(14))
                break;
            if (r.u16(0) != firstRow)
                return false;
            if (r.u16(12) == 0xFFFF && r.u8(6) == 0)
                titleRow = HasTitleRow;
            cellMet = true;
            break;
        case Blank:
        case Number:
        case BoolErr:
        case Rk:
        case MulRk:
        case MulBlank:
            if (!r.has(4))
                break;
            if (r.u16(0) != firstRow)
                return false;
            cellMet = true;
            break;
        case Eof:
            // A sheet without a single cell makes no window either.
            if (!cellMet)
                titleRow = EmptySheet;
            return false;
        case BiffStreamReader::BofType:
            if (skipNestedSubstream())
                return true;
            break;
        default:
            break;
        }
    }
}

const ExcelFormatEntry &BiffWorkbookReader::formatOf(int xf) const
{
    if (xf < 0 || xf >= m_xf.size())
        xf = 0;
    const int id = m_xf.isEmpty() ? 0 : m_xf.at(xf);
    return m_formats.entry(m_formats.lastSlotOf(id));
}

bool BiffWorkbookReader::storeNumber(BiffSheetCells &cells, int row, int column, double value, int xf)
{
    const ExcelFormatEntry &entry = formatOf(xf);
    // Times keep their origin whatever the date system.
    if (entry.kind == AbstractDataColumn::TimeType)
        excelSerialToSeconds(value, (entry.flags & NumberFormat::UseTimeFormat) || m_dateMode != 0);
    return cells.storeNumber(row, column, value, &entry);
}

QString BiffWorkbookReader::recordString(const BiffRecord &r, int lengthAt, bool wideLength) const
{
    const int textAt = lengthAt + (wideLength ? 2 : 1);
    if (!r.has(textAt))
        return QString();
    const int count = wideLength ? r.u16(lengthAt) : r.u8(lengthAt);
    if (isBiff5())
        return biffString(r.body + textAt, 0, biffCharactersWithin(count, r.bytesFrom(textAt), false));
    if (!r.has(textAt + 1))
        return QString();
    const quint8 option = r.u8(textAt);
    return biffString(r.body + textAt + 1, option,
                      biffCharactersWithin(count, r.bytesFrom(textAt + 1), option & 0x1));
}

bool BiffWorkbookReader::handle(const BiffRecord &r, BiffSheetCells *cells)
{
    switch (r.type) {
    case FilePass:
        // Encrypted: the records after this are not what they say.
        return true;
    case DateMode:
        if (r.has(2))
            m_dateMode = r.u16(0);
        return false;
    case BoundSheet:
        if (r.has(7) && r.u8(5) == 0)
            m_sheetNames.append(recordString(r, 6, false));
        return false;
    case Xf:
        if (r.has(4) && m_xf.size() < MaxXfEntries)
            m_xf.append(qint16(r.u16(2)));
        return false;
    case Format:
        if (r.has(2) && !m_formats.isFull())
            m_formats.append(qint16(r.u16(0)), excelFormatEntry(recordString(r, 2, !isBiff5())));
        return false;
    case Sst:
        return readSharedStrings();
    default:
        break;
    }
    // The cells of a sheet; in the globals there is no sheet to take them.
    if (!cells)
        return false;
    switch (r.type) {
    case Dimensions: {
        const bool biff8 = !isBiff5();
        if (!r.has(biff8 ? 12 : 8))
            return false;
        const qint64 left = m_reader.length() - m_reader.position();
        if (biff8)
            cells->setUsedRange(r.u32(0), r.u32(4), r.u16(8), r.u16(10), m_titleRow, left);
        else
            cells->setUsedRange(r.u16(0), r.u16(2), r.u16(4), r.u16(6), m_titleRow, left);
        return false;
    }
    case Number:
        return r.has(14) && storeNumber(*cells, r.u16(0), r.u16(2), r.f64(6), r.u16(4));
    case Rk: {
        if (!r.has(10))
            return false;
        double value = 0;
        decodeRkValue(r.u32(6), value);
        return storeNumber(*cells, r.u16(0), r.u16(2), value, r.u16(4));
    }
    case MulRk: {
        if (!r.has(6))
            return false;
        const int row = r.u16(0);
        const int first = r.u16(2);
        const int n = (r.length - 6) / 6;
        for (int i = 0; i < n; ++i) {
            double value = 0;
            decodeRkValue(r.u32(6 + 6 * i), value);
            if (storeNumber(*cells, row, first + i, value, r.u16(4 + 6 * i)))
                return true;
        }
        return false;
    }
    case MulBlank: {
        if (!r.has(6))
            return false;
        const int n = (r.length - 6) / 2;
        for (int i = 0; i < n; ++i)
            cells->clear(r.u16(0), r.u16(2) + i);
        return false;
    }
    case Blank:
        if (r.has(4))
            cells->clear(r.u16(0), r.u16(2));
        return false;
    case BoolErr:
        if (!r.has(8))
            return false;
        if (r.u8(7)) {
            cells->clear(r.u16(0), r.u16(2));
            return false;
        }
        return storeNumber(*cells, r.u16(0), r.u16(2), r.u8(6) ? 1 : 0, r.u16(4));
    case Formula:
        if (!r.has(14))
            return false;
        if (r.u16(12) != 0xFFFF)
            return storeNumber(*cells, r.u16(0), r.u16(2), r.f64(6), r.u16(4));
        switch (r.u8(6)) {
        case 1:
            return storeNumber(*cells, r.u16(0), r.u16(2), r.u8(8), r.u16(4));
        case 0:
        case 2:
            // A string result follows in STRING; an error has none.
            cells->clear(r.u16(0), r.u16(2));
            return false;
        case 3:
            // No result: the cell stays empty, and the import says so.
            cells->clear(r.u16(0), r.u16(2));
            ++m_formulasWithoutValue;
            return false;
        default:
            return false;
        }
    case Label:
        return r.has(4) && cells->storeText(r.u16(0), r.u16(2), recordString(r, 6, true));
    case RString: {
        if (!r.has(8))
            return false;
        const int count = biffCharactersWithin(r.u16(6), r.bytesFrom(8), false);
        return cells->storeText(r.u16(0), r.u16(2), biffString(r.body + 8, 0, count));
    }
    case LabelSst: {
        if (!r.has(10))
            return false;
        const quint32 index = r.u32(6);
        if (index >= quint32(m_sharedStrings.size()))
            return false;
        return cells->storeText(r.u16(0), r.u16(2), m_sharedStrings.at(int(index)));
    }
    case String:
        return cells->storeAtLastCell(recordString(r, 0, true));
    default:
        return false;
    }
}

bool BiffWorkbookReader::readSharedStrings()
{
    const BiffRecord &r = m_reader.record();
    if (!r.has(8))
        return false;
    // Counted in 32 bits; a count beyond the strings there ends with them.
    const quint32 unique = r.u32(4);
    BiffStreamReader::Cursor cursor;
    cursor.offset = 8;
    for (quint32 i = 0; i < unique; ++i) {
        if (m_reader.record().bytesFrom(cursor.offset) == 0) {
            int next = -1;
            if (!m_reader.peekNextType(next) || next != BiffStreamReader::ContinueType)
                break;
        }
        uchar head[3];
        if (m_reader.readContinuedBytes(reinterpret_cast<char *>(head), 3, cursor))
            return true;
        const int count = qFromLittleEndian<quint16>(head);
        const quint8 option = head[2];
        quint16 runs = 0;
        quint32 extension = 0;
        uchar field[4];
        if (option & 0x8) {
            if (m_reader.readContinuedBytes(reinterpret_cast<char *>(field), 2, cursor))
                return true;
            runs = qFromLittleEndian<quint16>(field);
        }
        if (option & 0x4) {
            if (m_reader.readContinuedBytes(reinterpret_cast<char *>(field), 4, cursor))
                return true;
            extension = qFromLittleEndian<quint32>(field);
        }
        QString text;
        if (m_reader.readContinuedChars(count, option & 0x1, text, cursor)
            || m_reader.readContinuedBytes(nullptr, qint64(runs) * 4 + extension, cursor))
            return true;
        m_sharedStrings.append(text);
    }
    return false;
}

bool importExcelWorkbook(const QString &path)
{
    QFile file(path);
    CompoundFile compound(&file);
    if (!compound.open(QIODevice::ReadOnly))
        return true;
    std::unique_ptr<CompoundStream> stream;
    if (!compound.openStream("Workbook", stream) && !compound.openStream("Book", stream))
        return true;
    BiffStreamReader reader(stream.get());
    BiffWorkbookReader workbook(reader);
    const bool failed = workbook.read();
    if (!failed)
        reportFormulasWithoutValues(workbook.formulasWithoutValue());
    return failed;
}
