#pragma once

#include <QChar>
#include <QString>

class QTextStream;

// How many delimiters in a row separate two fields for a delimiter count of
// the text import format (0 and 1: one, a run of them being one separator
// for 1).
inline int importSeparatorRun(int delimiterCount)
{
    return delimiterCount >= 2 ? (delimiterCount < 3 ? delimiterCount : 3) : 1;
}

// Reads the lines of a text file for the imports: CR LF, a lone CR and a
// lone LF each end a line, also when a CR LF pair is split between two
// blocks of decoded text. Control characters other than white space are
// dropped. A line keeps at most MaxLineLength characters: the rest of it,
// up to its line end, is dropped and tooLong() says so, so an overlong line
// is still one line.
//
// With quoting on, a double quote that begins a field (at the line's start or
// right after a separator) opens a quoted field that runs to its closing
// quote, two quotes inside it standing for one; line ends inside it belong
// to the line, also across a block boundary. A quote that is never closed
// takes the rest of the stream into its line.
class ImportLineReader
{
public:
    static constexpr int BlockSize = 256000;
    static constexpr int MaxLineLength = 128000;

    // The next line into line; false at the end of the stream (or on a
    // read error, which counts as the end), when line is empty. A last line
    // without its line end is a line.
    bool readImportLine(QTextStream &in, QString &line);
    // Forgets the block and the last character, as after a seek to 0; the
    // too-long flag stays.
    void reset();
    bool tooLong() const { return m_tooLong; }
    // Quoting for fields separated as splitImportFields separates them.
    void setQuoting(QChar delimiter, int delimiterCount);

private:
    bool opensQuotedField(const QString &line) const;

    QString m_block;
    int m_position = 0;
    // The last character looked at: a CR when a line ended at one.
    QChar m_last;
    bool m_tooLong = false;
    bool m_quoting = false;
    char16_t m_delimiter = 0;
    int m_separatorRun = 1;
    bool m_inQuotes = false;
    // The last character was a quote that closed a quoted field: a second
    // one right after it is a quote inside the field.
    bool m_afterClosingQuote = false;
};
