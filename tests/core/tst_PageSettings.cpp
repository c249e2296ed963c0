/*
 * Pins down how a sheet, an orientation and margins give a printable rectangle, how a QPageLayout
 * is taken over, and how settings are stored as bytes. Sizes are in points; a standard sheet keeps
 * its upright size, and a landscape orientation swaps the sides only when a rectangle or a paper
 * size is asked for. Writing and reading are compared with the same three byte fixtures, so a
 * change made to both directions at once still shows. Damaged input is made by patching single
 * fields of those fixtures.
 */
#include "core/PageSettings.h"
#include "core/ZPException.h"
#include "support/Fixtures.h"

#include <QDataStream>
#include <QtTest>

class PageSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void printableRectangle_data();
    void printableRectangle();
    void paperInchesOfTheDefault();
    void layoutsBecomeSettings_data();
    void layoutsBecomeSettings();
    void writesTheGoldenBytes_data();
    void writesTheGoldenBytes();
    void readsTheGoldenBytes_data();
    void readsTheGoldenBytes();
    void wrongTagOrVersionThrows_data();
    void wrongTagOrVersionThrows();
    void unknownPageSizeIdReadsAsCustom();
};

// addColumn and QFETCH carry a margins value as a metatype, so it is declared here, at global
// scope and ahead of the first table that uses it.
Q_DECLARE_METATYPE(QMargins)

namespace {

QByteArray written(const PageSettings &settings)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    writePageSettings(out, settings);
    return bytes;
}

PageSettings a4LandscapeWithMargins()
{
    return PageSettings(QPageSize::A4, QPageLayout::Landscape, QMargins(10, 0, 30, 5));
}

// The sheet behind the custom fixture. unknownPageSizeIdReadsAsCustom patches that same fixture
// and expects 500 by 700 again, so the size is written down in both places.
PageSettings customSheet()
{
    PageSettings s(QPageSize::Custom, QPageLayout::Portrait, QMargins(36, 36, 36, 36));
    s.setSizePoints(QSize(500, 700));
    return s;
}

} // namespace

// Margins that are all zero give 27 points on each side: 612 - 54 = 558 and 792 - 54 = 738. Once
// one of them is not zero, each side below 20 is raised to 20: (10, 0, 30, 5) counts as (20, 20,
// 30, 20), which takes 50 from the width and 40 from the height.
void PageSettingsTest::printableRectangle_data()
{
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QRect>("expected");

    // Letter is 612 by 792 points.
    QTest::newRow("no margins: 27 all round") << QMargins() << 0 << QRect(27, 27, 558, 738);
    QTest::newRow("no margins, landscape") << QMargins() << 1 << QRect(27, 27, 738, 558);
    QTest::newRow("small margins raised to 20, a zero one too")
        << QMargins(10, 0, 30, 5) << 0 << QRect(20, 20, 612 - 50, 792 - 40);
    QTest::newRow("margins above 20 kept") << QMargins(72, 36, 21, 100) << 0
                                           << QRect(72, 36, 612 - 93, 792 - 136);
    QTest::newRow("negative margins raised to 20") << QMargins(-5, -5, -5, -5) << 1
                                                   << QRect(20, 20, 792 - 40, 612 - 40);
}

void PageSettingsTest::printableRectangle()
{
    QFETCH(QMargins, margins);
    QFETCH(int, orientation);
    QFETCH(QRect, expected);

    PageSettings s(QPageSize::Letter, QPageLayout::Portrait, margins);
    QCOMPARE(s.sizePoints(), QSize(612, 792));
    // The settings are still portrait here, so pageRectFor has to work from its argument and not
    // from the stored orientation. pageRect must agree once that orientation is set.
    QCOMPARE(s.pageRectFor(orientation), expected);
    s.setOrientation(orientation);
    QCOMPARE(s.pageRect(), expected);
}

void PageSettingsTest::paperInchesOfTheDefault()
{
    const PageSettings s;
    QCOMPARE(s.pageSizeId(), 2);
    QCOMPARE(s.orientation(), 0);
    QCOMPARE(s.margins(), QMargins());
    // The sheet's own size; the printable rectangle is 27 points in.
    QCOMPARE(s.paperWidthInches(), 8.5);
    QCOMPARE(s.paperHeightInches(), 11.0);
    QCOMPARE(s.pageRect(), QRect(27, 27, 558, 738));
    PageSettings turned = s;
    turned.setOrientation(qint32(QPageLayout::Landscape));
    QCOMPARE(turned.paperWidthInches(), 11.0);
    QCOMPARE(turned.paperHeightInches(), 8.5);

    PageSettings copy;
    copy = a4LandscapeWithMargins();
    QCOMPARE(copy, a4LandscapeWithMargins());
    // Assigning an object to itself must leave its values as they were.
    const PageSettings &self = copy;
    copy = self;
    QCOMPARE(copy, a4LandscapeWithMargins());
}

void PageSettingsTest::layoutsBecomeSettings_data()
{
    QTest::addColumn<QSize>("layoutSize");
    QTest::addColumn<bool>("customSize");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("expectedId");
    QTest::addColumn<QSize>("expectedSize");

    QTest::newRow("A4 sideways becomes A4") << QSize(842, 595) << true << 1 << int(QPageSize::A4)
                                            << QSize(595, 842);
    QTest::newRow("Letter sideways becomes Letter")
        << QSize(792, 612) << true << 1 << int(QPageSize::Letter) << QSize(612, 792);
    QTest::newRow("no standard sheet stays custom")
        << QSize(700, 333) << true << 1 << int(QPageSize::Custom) << QSize(700, 333);
    QTest::newRow("custom portrait is not turned")
        << QSize(842, 595) << true << 0 << int(QPageSize::Custom) << QSize(842, 595);
    QTest::newRow("standard sheet kept") << QSize(595, 842) << false << 1 << int(QPageSize::A4)
                                         << QSize(595, 842);
}

void PageSettingsTest::layoutsBecomeSettings()
{
    QFETCH(QSize, layoutSize);
    QFETCH(bool, customSize);
    QFETCH(int, orientation);
    QFETCH(int, expectedId);
    QFETCH(QSize, expectedSize);

    // A custom size that Qt would itself recognise is forced to stay custom,
    // as a printer dialog may hand it over.
    const QPageSize pageSize = customSize
        ? QPageSize(layoutSize, QStringLiteral("Sheet"), QPageSize::ExactMatch)
        : QPageSize(QPageSize::A4);
    // Holds the row to its flag: if Qt recognised the size by itself, the conversion to a standard
    // sheet would no longer be what is tested.
    QCOMPARE(pageSize.id() == QPageSize::Custom, customSize);
    const QPageLayout layout(pageSize, QPageLayout::Orientation(orientation), QMarginsF(12, 24, 36, 48),
                             QPageLayout::Point);

    PageSettings s;
    setPageSettingsFromLayout(s, layout);
    QCOMPARE(s.pageSizeId(), expectedId);
    QCOMPARE(s.sizePoints(), expectedSize);
    QCOMPARE(s.orientation(), orientation);
    // The margins are taken over as they are, 12 included; raising to 20 happens only when the
    // printable rectangle is worked out.
    QCOMPARE(s.margins(), QMargins(12, 24, 36, 48));
}

void PageSettingsTest::writesTheGoldenBytes_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("fixture");
    QTest::newRow("default letter") << 0 << "page_settings_letter.bin";
    QTest::newRow("A4 landscape") << 1 << "page_settings_a4_landscape.bin";
    QTest::newRow("custom") << 2 << "page_settings_custom.bin";
}

void PageSettingsTest::writesTheGoldenBytes()
{
    QFETCH(int, which);
    QFETCH(QString, fixture);
    // The order must match the "which" column, here and in readsTheGoldenBytes, which shares the
    // rows.
    const PageSettings settings[] = {PageSettings(), a4LandscapeWithMargins(), customSheet()};
    QCOMPARE(written(settings[which]), fixtureBytes("core", fixture));
}

void PageSettingsTest::readsTheGoldenBytes_data()
{
    writesTheGoldenBytes_data();
}

void PageSettingsTest::readsTheGoldenBytes()
{
    QFETCH(int, which);
    QFETCH(QString, fixture);
    const PageSettings settings[] = {PageSettings(), a4LandscapeWithMargins(), customSheet()};
    QByteArray bytes = fixtureBytes("core", fixture);
    bytes.append("\x7f", 1);   // the next record's first byte stays unread
    QDataStream in(bytes);
    // Starts from another sheet and other margins than each expected result, so a field that
    // reading left alone would fail the comparison.
    PageSettings read(QPageSize::B5, QPageLayout::Landscape, QMargins(1, 2, 3, 4));
    readPageSettings(in, read);
    QCOMPARE(read, settings[which]);
    QCOMPARE(in.device()->pos(), qint64(bytes.size() - 1));
}

void PageSettingsTest::wrongTagOrVersionThrows_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<char>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("errorId");
    // The stream is big-endian: offset 3 is the low byte of the four-byte tag, offset 5 the low
    // byte of the two-byte version. The last two numbers are the exception's type and error id.
    QTest::newRow("recent-file list tag") << 3 << '\x4B' << 9 << 14;
    QTest::newRow("version 2") << 5 << '\x02' << 10 << 15;
    QTest::newRow("version 0") << 5 << '\x00' << 10 << 15;
}

void PageSettingsTest::wrongTagOrVersionThrows()
{
    QFETCH(int, offset);
    QFETCH(char, value);
    QFETCH(int, type);
    QFETCH(int, errorId);

    QByteArray bytes = fixtureBytes("core", "page_settings_a4_landscape.bin");
    bytes[offset] = value;
    QDataStream in(bytes);
    PageSettings read;
    try {
        readPageSettings(in, read);
        QFAIL("no exception");
    } catch (const ZPException &e) {
        QCOMPARE(e.type(), type);
        QCOMPARE(e.errorId(), errorId);
    }
    // Reading that throws leaves the target untouched, still equal to the default.
    QCOMPARE(read, PageSettings());
}

void PageSettingsTest::unknownPageSizeIdReadsAsCustom()
{
    // A damaged preferences file must not name a page size outside Qt's
    // table: the size stored with it is kept as a custom sheet.
    for (qint32 id : {qint32(-1), qint32(QPageSize::LastPageSize) + 1, qint32(0x7fffffff)}) {
        QByteArray bytes = fixtureBytes("core", "page_settings_custom.bin");
        // Opening a byte array WriteOnly does not empty it, so only the four bytes of the page
        // size id, from offset 6 after tag and version, are overwritten.
        QDataStream patch(&bytes, QIODevice::WriteOnly);
        patch.device()->seek(6);
        patch << id;
        QDataStream in(bytes);
        PageSettings read;
        readPageSettings(in, read);
        QCOMPARE(read.pageSizeId(), int(QPageSize::Custom));
        QCOMPARE(read.sizePoints(), QSize(500, 700));
    }
    // An unknown id given to the constructor has no standard size.
    const PageSettings odd(QPageSize::PageSizeId(1000), QPageLayout::Portrait, QMargins());
    QVERIFY(!odd.sizePoints().isValid());
}

// No painting or fonts here, so a plain QCoreApplication is enough.
QTEST_GUILESS_MAIN(PageSettingsTest)
#include "tst_PageSettings.moc"
