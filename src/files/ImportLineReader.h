#pragma once

#include <QChar>
#include <QString>

class QTextStream;

// Reads the lines of a text file for the imports: CR LF, a lone CR and a
// lone LF each end a line, also when a CR LF pair is split between two
// blocks of decoded text. Control characters other than white space are
// dropped. A line keeps at most MaxLineLength characters: the rest of it,
// up to its line end, is dropped and tooLong() says so, so an overlong line
// is still one line.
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

private:
    QString m_block;
    int m_position = 0;
    QChar m_last;
    bool m_tooLong = false;
};
