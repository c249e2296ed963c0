#include "files/SpecialTextImport.h"

#include "core/TextImportFormat.h"
#include "data/AbstractDataColumn.h"
#include "data/NumberFormatting.h"
#include "data/Worksheet.h"
#include "datawindow/StagedColumns.h"
#include "files/SpecialFormatFields.h"

#include <algorithm>

SpecialTextImport::SpecialTextImport(QTextStream &in, const TextImportFormat &format)
    : TextFileImport(in, format), m_delimiter(format.formatCodes[FormatCodeSlot::Blank])
{
}

bool SpecialTextImport::prepare()
{
    // The record keeps what the user typed; the import reads expanded copies.
    QString title = m_format.titleFormat;
    QString data = m_format.dataFormat;
    if (m_format.readTitles && expandFormatString(title, true, m_format))
        return true;
    if (expandFormatString(data, false, m_format))
        return true;
    return compileImportFormats(title, data, m_compiled, m_format) < 0;
}

bool SpecialTextImport::takeLine()
{
    if (!nextLine())
        return false;
    m_p = m_line.constData();
    m_end = m_p + m_line.size();
    m_atLineStart = true;
    return true;
}

template <class Field>
SpecialTextImport::Walk SpecialTextImport::walkFormat(const QVector<SpecialFormatItem> &items, bool backslash,
                                                      Field field)
{
    m_delimiter = m_format.formatCodes[FormatCodeSlot::Blank];
    Walk walk;
    int variable = 0;
    for (int i = 0; i < items.size();) {
        const SpecialFormatItem &item = items.at(i);
        if (item.kind == SpecialFormatItem::NextLine) {
            if (!takeLine()) {
                walk.ended = true;
                return walk;
            }
            walk.progressed = true;
            ++i;
            continue;
        }
        const QChar *const before = m_p;
        const bool wasAtLineStart = m_atLineStart;
        if (readFormatField(m_text, item, m_p, m_end, m_atLineStart, m_delimiter, m_format)) {
            // The line is used up: a format with a backslash goes on with the
            // same item on the next line; otherwise a variable stays empty.
            if (backslash) {
                if (!takeLine()) {
                    walk.ended = true;
                    return walk;
                }
                walk.progressed = true;
                continue;
            }
        } else {
            if (m_p != before || m_atLineStart != wasAtLineStart)
                walk.progressed = true;
            if (item.variable)
                field(variable, m_text);
        }
        if (item.variable)
            ++variable;
        ++i;
    }
    return walk;
}

template <class Field>
void SpecialTextImport::walkTitles(Field field)
{
    m_needLine = true;
    if (!m_format.readTitles || !takeLine())
        return;
    walkFormat(m_compiled.titleItems, m_compiled.titleHasBackslash, field);
    m_needLine = !m_compiled.titleHasBackslash;
}

template <class Field, class Record>
void SpecialTextImport::walkRecords(Field field, Record record)
{
    const bool backslash = m_compiled.dataHasBackslash;
    for (int n = 0;;) {
        const bool tookLine = m_needLine;
        if (m_needLine && !takeLine())
            return;
        const Walk walk = walkFormat(m_compiled.dataItems, backslash,
                                     [&](int k, const QString &text) { field(n, k, text); });
        // A walk that neither took a line nor read anything is no record,
        // and would stay where it is for ever: the next one starts on the
        // next line.
        const bool isRecord = tookLine || walk.progressed;
        if (isRecord && !record(n++))
            return;
        if (walk.ended)
            return;
        m_needLine = !backslash || !isRecord;
    }
}

void SpecialTextImport::countRecords()
{
    // A format without variables imports nothing.
    if (m_compiled.dataVariables == 0)
        return;
    auto none = [](auto...) {};
    walkTitles(none);
    int records = 0;
    // Counting stops just past the rows a window can have: the import is
    // refused then.
    walkRecords(none, [&](int) { return ++records <= Worksheet::MaxRows; });
    m_dataRows = records;
    m_fieldCount = std::min(m_compiled.dataVariables, CompiledImportFormat::MaxVariables);
}

bool SpecialTextImport::typeColumns(StagedColumns &staging, const Worksheet &sheet)
{
    for (int k = 0; k < staging.count() && k < m_compiled.columns.size(); ++k) {
        const SpecialFormatColumn &c = m_compiled.columns.at(k);
        int type = c.type;
        // A float would round what a double or integer target keeps, as in
        // the delimited import.
        const int target = sheet.isValidColumn(m_start.column + k) ? sheet.columnType(m_start.column + k) : -1;
        if (type == AbstractDataColumn::FloatType
            && (target == AbstractDataColumn::DoubleType || target == AbstractDataColumn::LongType))
            type = AbstractDataColumn::DoubleType;
        if (staging.setColumnType(k, type, c.code, c.isTime))
            return true;
    }
    return false;
}

bool SpecialTextImport::readRecords(StagedColumns &staging, int used, const Worksheet &)
{
    if (used == 0)
        return false;
    walkTitles([&](int k, const QString &text) {
        if (k >= used)
            return;
        QString title = QString(text.constData(), text.size()).trimmed();
        StagedColumns::cutFieldText(title);
        if (!title.isEmpty())
            staging.setName(k, title);
    });
    if (m_dataRows == 0)
        return false;
    bool failed = false;
    walkRecords(
        [&](int row, int k, const QString &text) {
            // Variables past the window's columns are read and dropped.
            if (k >= used || row >= m_dataRows || isEmptyValueText(text))
                return;
            if (staging.store(k, row, text, -1))
                failed = true;
        },
        [&](int n) { return n + 1 < m_dataRows; });
    return failed;
}
