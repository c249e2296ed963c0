/*
 * Checks the style runs and the text of a label, the binary records they are written to and read
 * from, and the function that shortens label escapes. Small builders return the same runs and
 * label afresh for each test, and a template turns a record into bytes so that two states can be
 * compared as written. The record made from the two-run label is compared with a stored fixture,
 * and that same fixture is read back whole and cut short, while damaged fixtures must be refused.
 * Escape shortening is judged against a separate small reading of the text held here.
 */
#include "core/ZPException.h"
#include "plot/LabelEscapes.h"
#include "core/ZPLabel.h"
#include "support/Fixtures.h"

#include <QDataStream>
#include <QFontDatabase>
#include <QtTest>

namespace {

// Works for both runs and labels, as it needs nothing but a write(QDataStream &) member. The
// stream keeps Qt's default version and byte order, so the tests that read these bytes back must
// use a plain QDataStream too.
template <typename T>
QByteArray written(const T &record)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    record.write(out);
    return bytes;
}

ZPStyleRun plainRun()
{
    return ZPStyleRun(QFont(QStringLiteral("DejaVu Sans"), 12), 7, 0);
}

// Differs from plainRun() in family, size, colour, start and four style flags, but leaves
// underline off, so a reader that mixes up the flags is noticed. Its start of 6 suits the text of
// twoRunLabel().
ZPStyleRun styledRun()
{
    ZPStyleRun run(QFont(QStringLiteral("DejaVu Serif"), 9), 2, 6);
    run.setBold(true);
    run.setFontStyle(QFont::StyleItalic);
    run.setOverline(true);
    run.setStrikeOut(true);
    return run;
}

ZPLabel twoRunLabel()
{
    ZPLabel label(QStringLiteral("x\\u2\\n + y"), plainRun());
    label.appendRun(styledRun());
    return label;
}

// The characters a reader sees, worked out independently of the label
// code: escapes vanish, an escaped backslash is one, both breaks are a
// newline.
QString visible(const QString &text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('\\')) {
            // A backslash that is last, or that stands before a real newline, matches neither
            // branch and is dropped. The newline itself is then copied by the next pass of the
            // loop.
            out += text.at(i);
        } else if (i + 1 < text.size() && text.at(i + 1) != QLatin1Char('\n')) {
            // Steps over the code character, so the second half of an escaped backslash cannot
            // start another escape.
            const QChar e = text.at(++i);
            if (e == QLatin1Char('\\'))
                out += e;
            else if (e == QLatin1Char('r'))
                out += QLatin1Char('\n');
        }
    }
    return out;
}

} // namespace

// Qt Test runs the private slots in the order declared, initTestCase() first. A slot ending in
// _data supplies the rows for the slot of the same name without that ending.
class ZPLabelTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void runSetters();
    void editingRuns();
    void runText();
    void goldenRecords();
    void readBackKeepsScriptFactors();
    void runVersionOne();
    void badRunRecords_data();
    void badRunRecords();
    void badLabelRecordsLeaveTheLabelAlone_data();
    void badLabelRecordsLeaveTheLabelAlone();
    void truncatedLabelIsLeftAlone();
    void normalise_data();
    void normalise();
};

// Loads the fonts from fixed paths, as later tests compare family names and stored font records.
// addApplicationFont() returns -1 on failure, and a failure here stops the other tests from
// running.
void ZPLabelTest::initTestCase()
{
    for (const char *file : {"DejaVuSans.ttf", "DejaVuSerif.ttf"})
        QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/")
                                                  + QLatin1String(file))
                >= 0);
}

void ZPLabelTest::runSetters()
{
    ZPStyleRun run;
    QCOMPARE(int(run.color), 7);
    QCOMPARE(run.start, 0);

    // Colours are clamped to 0..71 and not wrapped: 80 becomes 71 and -3 becomes 0.
    run.setColor(80);
    QCOMPARE(int(run.color), 71);
    run.setColor(-3);
    QCOMPARE(int(run.color), 0);

    // Sizes below 1 are raised to 1, which matters because QFont refuses point sizes of zero or
    // less.
    for (int size : {1, 0, -4}) {
        run.setPointSize(size);
        QCOMPARE(run.pointSize(), 1);
    }
    run.setPointSize(2);
    QCOMPARE(run.pointSize(), 2);

    // bold is a weight above 57, whoever set it
    run.font.setWeight(57);
    QVERIFY(!run.isBold());
    run.font.setWeight(58);
    QVERIFY(run.isBold());
    run.setBold(false);
    QCOMPARE(run.font.weight(), 50);
    run.setBold(true);
    QCOMPARE(run.font.weight(), 75);

    run.setFontStyle(QFont::StyleOblique);
    QVERIFY(run.isItalic());
    run.setFontStyle(QFont::StyleNormal);
    QVERIFY(!run.isItalic());
    run.setUnderline(true);
    run.setStrikeOut(true);
    QVERIFY(run.isUnderline() && !run.isOverline() && run.isStrikeOut());
}

void ZPLabelTest::editingRuns()
{
    ZPLabel label(QStringLiteral("abc"), ZPStyleRun(QFont(), 3, 9));
    QCOMPARE(label.styleRunAt(0).start, 0);   // the one run starts at 0
    // The start carried by the appended run, 6 here, is replaced by the length of the text so far,
    // which is 3.
    label.appendStyledText(QStringLiteral("d"), styledRun());
    QCOMPARE(label.runCount(), 2);
    QCOMPARE(label.styleRunAt(1).start, 3);
    QCOMPARE(label.text(), QStringLiteral("abcd"));
    label.appendStyledText(QStringLiteral("e"), plainRun());
    QCOMPARE(label.runCount(), 3);

    ZPLabel cut = label;
    // The argument is the index of the last run to keep, not a count: 0 leaves one run, 1 leaves
    // two, and a negative index acts as 0.
    cut.truncateRuns(0);
    QCOMPARE(cut.runCount(), 1);
    cut = label;
    cut.truncateRuns(1);
    QCOMPARE(cut.runCount(), 2);
    cut.truncateRuns(-7);
    QCOMPARE(cut.runCount(), 1);

    // an empty label takes the styled text's run as its only one
    ZPLabel empty = label;
    empty.setText(QString());
    empty.appendStyledText(QStringLiteral("xy"), styledRun());
    QCOMPARE(empty.runCount(), 1);
    QCOMPARE(empty.styleRunAt(0).start, 0);
    QCOMPARE(int(empty.styleRunAt(0).color), 2);

    ZPLabel plain = label;
    // Replacing the text drops the later runs but keeps the first with its colour 3. resetText()
    // also keeps a run, whereas clear() removes them all.
    plain.setPlainText(QStringLiteral("new"));
    QCOMPARE(plain.runCount(), 1);
    QCOMPARE(int(plain.styleRunAt(0).color), 3);
    plain.resetText();
    QVERIFY(plain.isEmpty());
    QCOMPARE(plain.runCount(), 1);
    plain.clear();
    QCOMPARE(plain.runCount(), 0);
    plain.appendText(QStringLiteral("z"));
    QCOMPARE(plain.runCount(), 1);   // a default run
    QCOMPARE(int(plain.styleRunAt(0).color), 7);

    // clamped indices
    QCOMPARE(label.styleRunAt(99).start, 4);
    QCOMPARE(label.styleRunAt(-1).start, 0);
    QCOMPARE(label.fontFamilies(),
             QStringList({QFont().family(), QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans")}));

    QCOMPARE(ZPLabel::rotationAngle(1), -90);
    QCOMPARE(ZPLabel::rotationAngle(3), -270);
    // Codes 1 to 3 step by -90 degrees, and a code past them means no rotation.
    QCOMPARE(ZPLabel::rotationAngle(4), 0);
}

void ZPLabelTest::runText()
{
    ZPLabel label = twoRunLabel();
    ZPStyleRun run;
    QCOMPARE(label.runText(0, run), QStringLiteral("x\\u2\\n"));
    QCOMPARE(run, plainRun());
    QCOMPARE(label.runText(1, run), QStringLiteral(" + y"));
    // An index past the end gives the last run, so 5 returns the same text as 1.
    QCOMPARE(label.runText(5, run), QStringLiteral(" + y"));
    QCOMPARE(run, styledRun());
}

// Compares whole records byte for byte, so a change in field order, width or version number fails
// here even when reading and writing still agree with each other.
void ZPLabelTest::goldenRecords()
{
    QCOMPARE(written(plainRun()), fixtureBytes("plot", "style_run_plain.bin"));
    QCOMPARE(written(styledRun()), fixtureBytes("plot", "style_run_styled.bin"));
    QCOMPARE(written(twoRunLabel()), fixtureBytes("plot", "label_two_runs.bin"));
    QCOMPARE(written(ZPLabel()), fixtureBytes("plot", "label_empty.bin"));
}

void ZPLabelTest::readBackKeepsScriptFactors()
{
    QByteArray bytes = fixtureBytes("plot", "label_two_runs.bin");
    QDataStream in(&bytes, QIODevice::ReadOnly);
    ZPLabel label;
    // These factors are set before read() and must outlive it, since reading a record replaces the
    // text and runs but not the script options.
    label.setScriptOptions(0.3, 0.2, 0.5, QStringLiteral("DejaVu Serif"));
    label.read(in);
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(label.text(), QStringLiteral("x\\u2\\n + y"));
    QCOMPARE(label.runCount(), 2);
    QVERIFY(label.styleRunAt(1).isBold() && label.styleRunAt(1).isItalic());
    QVERIFY(label.styleRunAt(1).isOverline() && label.styleRunAt(1).isStrikeOut());
    QVERIFY(!label.styleRunAt(1).isUnderline());
    // Writing again must give the same bytes, which also covers fields that have no check of their
    // own above.
    QCOMPARE(written(label), bytes);
    QCOMPARE(label.superscriptOffset(), 0.3);
    QCOMPARE(label.subscriptOffset(), 0.2);
    QCOMPARE(label.scriptSize(), 0.5);
    QCOMPARE(label.secondFamily(), QStringLiteral("DejaVu Serif"));
}

void ZPLabelTest::runVersionOne()
{
    // Version 1 runs hold the font in Qt's own serialisation.
    QFont font(QStringLiteral("DejaVu Serif"), 15);
    font.setItalic(true);
    font.setUnderline(true);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The casts fix the width of each field in the stream. The second value is the version,
        // and the font is followed by a 16-bit colour and a 32-bit start.
        out << qint32(0xF0000016) << qint16(1) << font << qint16(33) << qint32(4);
    }
    QDataStream in(&bytes, QIODevice::ReadOnly);
    ZPStyleRun run;
    run.read(in);
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(run.family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(run.pointSize(), 15);
    QVERIFY(run.isItalic() && run.isUnderline() && !run.isBold());
    QCOMPARE(int(run.color), 33);
    QCOMPARE(run.start, 4);
}

void ZPLabelTest::badRunRecords_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("error");
    QTest::newRow("version 3") << "style_run_version3.bin" << 10 << 15;
    QTest::newRow("another tag") << "style_run_wrong_tag.bin" << 9 << 14;
}

void ZPLabelTest::badRunRecords()
{
    QFETCH(QString, fixture);
    QFETCH(int, type);
    QFETCH(int, error);
    QByteArray bytes = fixtureBytes("plot", fixture);
    QDataStream in(&bytes, QIODevice::ReadOnly);
    // Starts from a run full of settings that differ from the defaults, so fields changed before
    // the exception would show in the last comparison.
    ZPStyleRun run = styledRun();
    try {
        run.read(in);
        // QFAIL returns from the function and throws nothing, so the handler below cannot swallow
        // it.
        QFAIL("no exception");
    } catch (const ZPException &e) {
        QCOMPARE(e.type(), type);
        QCOMPARE(e.errorId(), error);
    }
    QCOMPARE(run, styledRun());
}

void ZPLabelTest::badLabelRecordsLeaveTheLabelAlone_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("error");
    QTest::newRow("count beyond the stream") << "label_huge_count.bin" << 8 << 16;
    QTest::newRow("negative count") << "label_negative_count.bin" << 8 << 16;
    QTest::newRow("more runs than characters") << "label_too_many_runs.bin" << 8 << 16;
    QTest::newRow("run past the text") << "label_run_past_text.bin" << 8 << 16;
    QTest::newRow("negative run start") << "label_negative_start.bin" << 8 << 16;
    // The fault lies in the second run, so a reader that stored runs as it went would already have
    // changed the label.
    QTest::newRow("second run version 3") << "label_bad_second_run.bin" << 10 << 15;
    QTest::newRow("label version 2") << "label_version2.bin" << 10 << 15;
}

void ZPLabelTest::badLabelRecordsLeaveTheLabelAlone()
{
    QFETCH(QString, fixture);
    QFETCH(int, type);
    QFETCH(int, error);
    QByteArray bytes = fixtureBytes("plot", fixture);
    QDataStream in(&bytes, QIODevice::ReadOnly);
    ZPLabel label = twoRunLabel();
    label.setScale(3);
    // Taken after setScale(), so the bytes show the exact state that the failed read must leave
    // behind.
    const QByteArray before = written(label);
    try {
        label.read(in);
        QFAIL("no exception");
    } catch (const ZPException &e) {
        QCOMPARE(e.type(), type);
        QCOMPARE(e.errorId(), error);
    }
    QCOMPARE(written(label), before);
}

// Tries each proper prefix of a good record, from one byte up to one short of the whole. A read
// may throw or just leave the stream in a failed state, but the label must be unchanged either
// way.
void ZPLabelTest::truncatedLabelIsLeftAlone()
{
    const QByteArray whole = fixtureBytes("plot", "label_two_runs.bin");
    for (int cut = 1; cut < whole.size(); ++cut) {
        QByteArray bytes = whole.left(cut);
        QDataStream in(&bytes, QIODevice::ReadOnly);
        ZPLabel label(QStringLiteral("kept"), plainRun());
        const QByteArray before = written(label);
        try {
            label.read(in);
            // Reached when nothing was thrown, in which case the stream status is the only sign of
            // the short input.
            QVERIFY2(in.status() != QDataStream::Ok, qPrintable(QString::number(cut)));
        } catch (const ZPException &) {
        }
        QCOMPARE(written(label), before);
    }
}

void ZPLabelTest::normalise_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    auto row = [](const char *name, const char *text, const char *expected) {
        QTest::newRow(name) << QString::fromLatin1(text) << QString::fromLatin1(expected);
    };
    row("plain", "abc", "abc");
    row("repeated superscript", "\\u\\u2", "\\u2");
    row("alternate cancelled", "a\\f\\nb", "ab");
    row("unknown escape", "a\\xb", "ab");
    row("trailing superscript kept once", "x\\u", "x\\u");
    row("superscript replaced", "\\u\\d2", "\\d2");
    row("escaped backslash", "a\\\\b", "a\\\\b");
    row("already short", "x\\u2\\n+y", "x\\u2\\n+y");
    // The script code is written before the font code, and a single "\n" escape ends both, so "3"
    // is back to normal.
    row("leaving the alternate font", "\\f\\u2\\n3", "\\u\\f2\\n3");
    // Because the "\n" escape also ends the alternate font, "\f" has to be written again before
    // "b".
    row("back to normal, alternate kept", "\\f\\ua\\n\\fb", "\\u\\fa\\n\\fb");
    row("script inside alternate", "\\f\\ua\\db", "\\u\\fa\\db");
    // In these rows "\n" in the literal is a real line break, while "\\n" is the two-character
    // escape. A break resets the state by itself, so no escape is needed before "b".
    row("newline resets", "\\ua\nb", "\\ua\nb");
    row("state written before a break", "\\u\nb", "\\u\nb");
    row("backslash r resets", "\\ua\\rb", "\\ua\\rb");
    row("backslash before newline", "a\\\nb", "a\nb");
    row("trailing backslash", "ab\\", "ab");
    row("normal at the start", "\\n\\na", "a");
    row("empty", "", "");
}

void ZPLabelTest::normalise()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString once = normaliseLabelEscapes(text);
    QCOMPARE(once, expected);
    QCOMPARE(normaliseLabelEscapes(once), once);
    QCOMPARE(visible(once), visible(text));
}

// Creates the application object that QFontDatabase needs before running the slots.
QTEST_MAIN(ZPLabelTest)
#include "tst_ZPLabel.moc"
