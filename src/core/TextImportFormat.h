#pragma once

#include <QChar>
#include <QString>

class QDataStream;
class TextCodecList;

// How a text file is laid out for import and which encodings text files
// are read and written with. The application holds one working record.
struct TextImportFormat
{
    static constexpr int FormatCodeCount = 40;

    // Encoding indices 0 and empty format strings; the format codes are set.
    TextImportFormat();

    // The defaults: titles read, tab delimited, nothing skipped, one
    // delimiter per separator, '@' as the other delimiter, "a" and "v" as
    // the special formats; the encodings from the codec list (without one,
    // from the application's list; -1 when there is none either).
    void resetToDefaults(const TextCodecList *codecs = nullptr);

    bool readTitles = true;
    qint32 delimiterKind = 0;    // 0 tab, 1 space, 2 special, 3 other, 4 comma
    qint32 linesSkipped = 0;
    qint32 delimiterCount = 0;   // 0 "= 1", 1 ">= 1", 2 ">= 2", 3 ">= 3"
    QChar otherDelimiter = QLatin1Char('@');
    qint32 defaultImportEncoding = 0;
    qint32 importEncoding = 0;
    qint32 exportEncoding = 0;
    QString titleFormat;
    QString dataFormat;
    // The characters of the special format language; never stored.
    QChar formatCodes[FormatCodeCount];
};

// The application's working record, lent by the application; without one
// (a test of a lower library) a record of the process's own, reset once.
TextImportFormat &appTextImportFormat();

// The tagged record: titles flag, lines skipped, delimiter kind, delimiter
// count, other delimiter, title and data formats. The encodings and the
// format codes are not stored and a read leaves them alone. A wrong tag or
// version throws ZPException(9, 14) or (10, 15) before anything changes; a
// record cut short leaves the record as it was.
void writeTextImportFormat(QDataStream &out, const TextImportFormat &format);
void readTextImportFormat(QDataStream &in, TextImportFormat &format);
