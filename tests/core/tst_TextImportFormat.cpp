#include "core/TextCodecList.h"
#include "core/TextImportFormat.h"
#include "core/ZPException.h"
#include "support/CoreTestMain.h"

#include <QDataStream>
#include <QtTest>

// The text import format record: its defaults, which take their encodings
// from the codec list, and its stream record, which leaves the encodings
// and the format codes alone.
class TextImportFormatTest : public QObject
{
    Q_OBJECT
private slots:
    void defaultsAndFormatCodes();
    void recordBytesAndRoundTrip();
    void badRecordsChangeNothing();
};

namespace {

TextImportFormat edited()
{
    TextImportFormat f;
    f.resetToDefaults();
    f.readTitles = false;
    f.linesSkipped = 3;
    f.delimiterKind = 4;
    f.delimiterCount = 1;
    f.otherDelimiter = QLatin1Char(';');
    f.titleFormat = QStringLiteral("aa");
    f.dataFormat = QStringLiteral("vfv");
    return f;
}

} // namespace

void TextImportFormatTest::defaultsAndFormatCodes()
{
    TextCodecList codecs;
    TextImportFormat f;
    QCOMPARE(f.importEncoding, 0);
    QVERIFY(f.titleFormat.isEmpty());
    f.linesSkipped = 7;
    f.resetToDefaults(&codecs);
    QVERIFY(f.readTitles);
    QCOMPARE(f.linesSkipped, 0);
    QCOMPARE(f.otherDelimiter, QChar('@'));
    QCOMPARE(f.titleFormat, QStringLiteral("a"));
    QCOMPARE(f.dataFormat, QStringLiteral("v"));
    QCOMPARE(f.defaultImportEncoding, codecs.systemIndex());
    QCOMPARE(f.importEncoding, codecs.systemIndex());
    QCOMPARE(f.exportEncoding, codecs.defaultIndex());
    QString codes;
    for (QChar c : f.formatCodes)
        codes += c;
    QCOMPARE(codes, QStringLiteral("fFvVbBlLaAtTyYdDeEhHiImMkKpPqQrRwcsu \\()"));
}

void TextImportFormatTest::recordBytesAndRoundTrip()
{
    const TextImportFormat f = edited();
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        writeTextImportFormat(out, f);
    }
    // Tag, version 1, titles, lines skipped before the delimiter kind, the
    // count, the character, two strings.
    QCOMPARE(bytes.toHex(), QByteArray("f000000c0001"
                                       "00" "00000003" "00000004" "00000001" "003b"
                                       "00000004" "00610061" "00000006" "007600660076"));
    TextImportFormat read;
    read.exportEncoding = 9;
    QDataStream in(bytes);
    readTextImportFormat(in, read);
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(!read.readTitles);
    QCOMPARE(read.linesSkipped, 3);
    QCOMPARE(read.delimiterKind, 4);
    QCOMPARE(read.delimiterCount, 1);
    QCOMPARE(read.otherDelimiter, QChar(';'));
    QCOMPARE(read.dataFormat, QStringLiteral("vfv"));
    QCOMPARE(read.exportEncoding, 9);
}

void TextImportFormatTest::badRecordsChangeNothing()
{
    QByteArray good;
    {
        QDataStream out(&good, QIODevice::WriteOnly);
        writeTextImportFormat(out, edited());
    }
    struct Case { QByteArray bytes; int type; };
    const Case cases[] = {
        {QByteArray::fromHex("f000000d0001") + good.mid(6), 9},
        {QByteArray::fromHex("f000000c0002") + good.mid(6), 10},
        {good.left(good.size() - 1), 0},
    };
    for (const Case &c : cases) {
        TextImportFormat target;
        target.resetToDefaults();
        QDataStream in(c.bytes);
        try {
            readTextImportFormat(in, target);
            QCOMPARE(c.type, 0);
            QVERIFY(in.status() != QDataStream::Ok);
        } catch (const ZPException &e) {
            QCOMPARE(e.type(), c.type);
        }
        QVERIFY(target.readTitles);
        QCOMPARE(target.linesSkipped, 0);
        QCOMPARE(target.dataFormat, QStringLiteral("v"));
    }
}

ZP_CORE_TEST_MAIN(TextImportFormatTest)
#include "tst_TextImportFormat.moc"
