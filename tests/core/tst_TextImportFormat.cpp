/*
 * Checks how a text import format gets its defaults and how it goes through a QDataStream. The
 * encoding tests ask the codec list for the index that belongs to a codeset name, first with given
 * names and then under locales set for the whole process, and compare it with what resetToDefaults
 * stores. The stream tests write the record made by edited(), compare it byte by byte, read it
 * back, and then feed damaged copies to the reader to see that the target keeps its values.
 */
#include "core/TextCodecList.h"
#include "core/TextImportFormat.h"
#include "core/ZPException.h"
#include "support/CoreTestMain.h"

#include <QDataStream>
#include <QTextCodec>
#include <QtTest>

#include <clocale>

// The text import format record: its defaults, which take their encodings
// from the codec list, and its stream record, which leaves the encodings
// and the format codes alone.
class TextImportFormatTest : public QObject
{
    Q_OBJECT
private slots:
    void defaultsAndFormatCodes();
    void importEncodingFollowsTheLocale_data();
    void importEncodingFollowsTheLocale();
    void importEncodingUnderRealLocales();
    void recordBytesAndRoundTrip();
    void badRecordsChangeNothing();
};

namespace {

// The three numbers 3, 4 and 1 all differ, so that two fields swapped in the stream would show in
// the bytes.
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
    // A value that the reset has to overwrite.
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
    // Joining the codes into one string checks their order and number as well. The doubled
    // backslash in the expected text is one character.
    QString codes;
    for (QChar c : f.formatCodes)
        codes += c;
    QCOMPARE(codes, QStringLiteral("fFvVbBlLaAtTyYdDeEhHiImMkKpPqQrRwcsu \\()"));
}

// Plain ASCII, a codeset the list does not offer, an unknown name and an empty one all fall back
// to UTF-8. Qt stores a string literal in a data row as a QString, so the codeset names are
// wrapped in QByteArray to fit their column.
void TextImportFormatTest::importEncodingFollowsTheLocale_data()
{
    QTest::addColumn<QByteArray>("codeset");
    QTest::addColumn<QString>("codecName");
    // The C locale's ASCII under the names the C library gives it.
    QTest::newRow("C") << QByteArray("ANSI_X3.4-1968") << "UTF-8";
    QTest::newRow("ASCII") << QByteArray("US-ASCII") << "UTF-8";
    QTest::newRow("UTF-8") << QByteArray("UTF-8") << "UTF-8";
    QTest::newRow("Latin-1") << QByteArray("ISO-8859-1") << "ISO-8859-1";
    QTest::newRow("Latin-9") << QByteArray("ISO-8859-15") << "ISO-8859-15";
    QTest::newRow("Japanese") << QByteArray("EUC-JP") << "EUC-JP";
    QTest::newRow("Russian") << QByteArray("KOI8-R") << "KOI8-R";
    QTest::newRow("not offered") << QByteArray("ISO-8859-16") << "UTF-8";
    QTest::newRow("unknown") << QByteArray("NO-SUCH-SET") << "UTF-8";
    QTest::newRow("empty") << QByteArray() << "UTF-8";
}

void TextImportFormatTest::importEncodingFollowsTheLocale()
{
    QFETCH(QByteArray, codeset);
    QFETCH(QString, codecName);
    TextCodecList codecs;
    const int index = codecs.systemIndexFor(codeset);
    // Even an unknown name must give an index, because the next line looks up its entry.
    QVERIFY(index >= 0);
    QCOMPARE(codecs.entry(index).codecName, codecName);
    // Documents keep their own 8-bit encoding.
    QCOMPARE(codecs.currentCodec()->mibEnum(), 2252);
}

void TextImportFormatTest::importEncodingUnderRealLocales()
{
    // With a null locale, setlocale only reports the current one. The name is copied because later
    // calls may overwrite the C library's own string.
    const QByteArray saved = std::setlocale(LC_CTYPE, nullptr);
    struct Case
    {
        const char *locale;
        const char *codecName;
    };
    const Case cases[] = {{"C", "UTF-8"}, {"POSIX", "UTF-8"}, {"C.UTF-8", "UTF-8"},
                          {"en_US.ISO-8859-1", "ISO-8859-1"}, {"de_DE.ISO-8859-1", "ISO-8859-1"}};
    int tried = 0;
    for (const Case &c : cases) {
        if (!std::setlocale(LC_CTYPE, c.locale))
            continue;   // the machine has no such locale
        ++tried;
        // The list is made after the locale is set, so that its system index is worked out under
        // that locale.
        TextCodecList codecs;
        TextImportFormat f;
        f.resetToDefaults(&codecs);
        QCOMPARE(codecs.entry(codecs.systemIndex()).codecName, QString(c.codecName));
        QCOMPARE(f.importEncoding, codecs.systemIndex());
    }
    std::setlocale(LC_CTYPE, saved.constData());
    // A POSIX system has at least the C and POSIX locales, so two cases must have run; the others
    // depend on the machine.
    QVERIFY(tried >= 2);
}

void TextImportFormatTest::recordBytesAndRoundTrip()
{
    const TextImportFormat f = edited();
    QByteArray bytes;
    {
        // QDataStream writes big-endian by default and stores a QString as its length in bytes
        // followed by UTF-16, so the two letters aa become 00000004 00610061.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        writeTextImportFormat(out, f);
    }
    // Tag, version 1, titles, lines skipped before the delimiter kind, the
    // count, the character, two strings.
    QCOMPARE(bytes.toHex(), QByteArray("f000000c0001"
                                       "00" "00000003" "00000004" "00000001" "003b"
                                       "00000004" "00610061" "00000006" "007600660076"));
    TextImportFormat read;
    // The record holds no encodings, so reading must leave this value as it is.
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
    // The tag and the version fill the first six bytes, so mid(6) puts the rest of a valid record
    // behind a changed head. The last record lacks its final byte; type 0 means that the stream
    // status reports the error and nothing is thrown.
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
            // Reached only when nothing was thrown, so a wrong tag or version that goes unnoticed
            // fails here.
            QCOMPARE(c.type, 0);
            QVERIFY(in.status() != QDataStream::Ok);
        } catch (const ZPException &e) {
            QCOMPARE(e.type(), c.type);
        }
        // The record would bring false, 3 and vfv. Finding the defaults even after the cut record,
        // whose early fields are complete, means that the reader may not store fields in the
        // target one at a time.
        QVERIFY(target.readTitles);
        QCOMPARE(target.linesSkipped, 0);
        QCOMPARE(target.dataFormat, QStringLiteral("v"));
    }
}

ZP_CORE_TEST_MAIN(TextImportFormatTest)
#include "tst_TextImportFormat.moc"
