#pragma once

#include "files/SpecialTextFormat.h"
#include "files/TextFileImport.h"

#include <QString>

// The import of a text file by the title and data format strings of the
// special format: the title format is walked over the title line, the data
// format record by record over the lines that follow, and each variable of
// the format fills its column, typed by its letter.
class SpecialTextImport : public TextFileImport
{
public:
    SpecialTextImport(QTextStream &in, const TextImportFormat &format);

    // The checked formats; valid after measure().
    const CompiledImportFormat &compiled() const { return m_compiled; }

protected:
    bool prepare() override;
    void countRecords() override;
    bool typeColumns(StagedColumns &staging, const Worksheet &sheet) override;
    bool readRecords(StagedColumns &staging, int used, const Worksheet &sheet) override;

private:
    struct Walk
    {
        bool progressed = false;   // a line taken, or something read or skipped
        bool ended = false;        // the file ran out of lines
    };
    // The variable number and its field, for each variable with a field.
    template <class Field>
    Walk walkFormat(const QVector<SpecialFormatItem> &items, bool backslash, Field field);
    template <class Field>
    void walkTitles(Field field);
    // Walks the data format record by record; record(n) after the n-th.
    template <class Field, class Record>
    void walkRecords(Field field, Record record);
    bool takeLine();

    CompiledImportFormat m_compiled;
    QString m_text;
    const QChar *m_p = nullptr;
    const QChar *m_end = nullptr;
    bool m_atLineStart = false;
    bool m_needLine = true;
    QChar m_delimiter;
};
