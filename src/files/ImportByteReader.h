#pragma once

#include "files/ImportLineReader.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QTextCodec>

class QIODevice;

// Reads the lines of a text file for the imports from its bytes, for the
// encodings whose ASCII bytes are ASCII characters and never part of
// another character (UTF-8 and the single-byte encodings): a line of
// printable ASCII, tabs, vertical tabs and form feeds is found and handed
// over as bytes without decoding. Any other line (other bytes, or longer
// than ImportLineReader::MaxLineLength) is decoded from its start and read
// by an ImportLineReader, so every line is the one ImportLineReader reads
// from the decoded file: same line ends, quoting, dropped characters and
// cut. Where decoding would not keep a line end where the bytes have it,
// failed() says so and the caller reads the file as text instead.
class ImportByteReader
{
public:
    static constexpr int BlockSize = 1 << 20;
    // The lines after which mostlyDecoded() says whether most of them were
    // decoded.
    static constexpr int SampleLines = 1000;

    // Whether lines of text in the codec can be found in its bytes.
    static bool readsBytesOf(QTextCodec *codec);

    // device must stay open and seekable while the reader is used.
    ImportByteReader(QIODevice &device, QTextCodec *codec);

    // Quoting for fields separated as splitImportFields separates them.
    void setQuoting(QChar delimiter, int delimiterCount);
    // Back to the start of the device.
    void reset();

    // The next line; false at the end of the device, on a read error, and
    // once failed() is set.
    bool readLine();
    // The line was found in bytes: bytes() holds its ASCII characters.
    bool isBytes() const { return !m_decoded; }
    const char *bytes() const { return m_buffer.constData() + m_lineStart; }
    int size() const { return m_lineSize; }
    // A byte line that holds a double quote.
    bool hasQuote() const { return m_hasQuote; }
    // The line as text (made on first use for a byte line).
    const QString &text();

    bool tooLong() const { return m_chars.tooLong(); }
    bool failed() const { return m_failed; }
    // More than half of the first SampleLines lines were decoded: the file
    // reads faster as decoded text.
    bool mostlyDecoded() const { return m_mostlyDecoded; }

private:
    // Moves the bytes from keep on to the front of the buffer and reads
    // more after them; false when nothing more was read.
    bool fill(int &keep);
    // A run of bytes decoded for the line reader, and where it lies.
    struct Piece
    {
        explicit Piece(QTextCodec::ConversionFlags flags) : state(flags) {}
        QTextCodec::ConverterState state;
        int start = 0;
        int end = 0;
        bool mismatch = false;
    };
    bool readDecodedLine(int start);
    // The next piece of the decoded line into block.
    bool nextPiece(Piece &piece, QString &block);
    bool opensQuotedField(int start, int at) const;
    // The first byte from p on that is not Plain (end when none).
    const uchar *skipPlain(const uchar *p, const uchar *end) const;

    enum ByteClass : unsigned char { Plain, Quote, LineEnd, Other };

    QIODevice &m_device;
    QTextCodec *m_codec;
    ImportLineReader m_chars;
    unsigned char m_class[256];
    char m_delimiter = '\t';
    int m_separatorRun = 1;
    bool m_quoting = false;

    QByteArray m_buffer;
    // The file offset of the buffer's first byte.
    qint64 m_bufferOffset = 0;
    int m_end = 0;
    int m_position = 0;
    bool m_atEnd = false;
    // The last line ended at a CR: an LF right after it belongs to it.
    bool m_skipLineFeed = false;

    int m_lineStart = 0;
    int m_lineSize = 0;
    bool m_hasQuote = false;
    bool m_decoded = false;
    bool m_textMade = false;
    bool m_failed = false;
    QString m_text;
    int m_lines = 0;
    int m_decodedLines = 0;
    bool m_mostlyDecoded = false;
};
