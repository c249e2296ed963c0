/*
 * Pins the start values of the application's settings, fonts, colours, stream formats, window
 * layouts and drawing attributes, together with the small rules that derive one value from
 * another. The tests mostly build an object or overwrite a few of its fields, call the
 * initializer, and compare the outcome with literals. Rules with several cases take their rows
 * from a companion slot ending in _data. The attribute record is also compared with a stored
 * fixture, which ties the test to the byte layout and not just to a round trip.
 */
#include "core/AppFonts.h"
#include "core/AppSettings.h"
#include "core/ColorPalette.h"
#include "data/DataWindowDefaults.h"
#include "core/ImageExportOptions.h"
#include "core/StreamFormatInfo.h"
#include "core/TextSyntaxChars.h"
#include "core/ToolWindowLayout.h"
#include "core/ToolWindowStates.h"
#include "core/ZPException.h"
#include "objects/ObjectAttributes.h"
#include "plot/PlotFrameGeometry.h"
#include "support/Fixtures.h"
#include "support/ZPTestMain.h"

#include <QBuffer>
#include <QDataStream>

// Qt Test runs the private slots as tests. A slot named like another with _data appended is not a
// test of its own: it fills the table from which the other is run once per row, and the column
// names and types there must match the QFETCH calls.
class AppDefaultsTest : public QObject
{
    Q_OBJECT
private slots:
    void paletteIsTheTable();
    void paletteIsResizedTo72();
    void appFonts();
    void dataWindowDefaults();
    void dateFormatFollowsTheDateChoice_data();
    void dateFormatFollowsTheDateChoice();
    void appSettings();
    void streamFormats();
    void syntaxCharsComeFromTheCLocale_data();
    void syntaxCharsComeFromTheCLocale();
    void decimalSeparatorMode_data();
    void decimalSeparatorMode();
    void toolWindowLayout();
    void imageExportDefaults();
    void imageExportScalePercent_data();
    void imageExportScalePercent();
    void drawingAttributes();
    void drawingAttributesRecord();
    void plotFrameDefaults();
};

namespace {

// Channels are kept at 16 bits because an 8-bit comparison would hide small deviations: 52630 and
// 52631 both become 205.
struct Rgb
{
    quint16 r, g, b;
};

// The plot colour palette, 16-bit channels.
const Rgb kPalette[72] = {
        {65535, 65535, 65535}, {0, 0, 54484}, {56797, 2056, 1542}, {62194, 2056, 33924}, // 0-3
        {0, 32896, 4369}, {514, 43947, 60138}, {64764, 62451, 1285}, {0, 0, 0}, // 4-7
        {65535, 65535, 65535}, {52630, 61223, 60638}, {36894, 59334, 61695}, {20084, 61149, 65535}, // 8-11
        {841, 51006, 65535}, {514, 43947, 60138}, {8309, 27488, 65535}, {0, 0, 54484}, // 12-15
        {42091, 42091, 42091}, {47921, 59391, 55329}, {32761, 64908, 65535}, {24914, 58614, 65535}, // 16-19
        {20972, 44687, 65535}, {25672, 34755, 65535}, {33584, 25352, 55807}, {26790, 5340, 54484}, // 20-23
        {48680, 48680, 48680}, {38814, 61385, 52966}, {28871, 65535, 50702}, {49345, 62463, 62463}, // 24-27
        {50143, 50238, 62463}, {48390, 36702, 55807}, {48532, 20684, 55807}, {38965, 5652, 54484}, // 28-31
        {56516, 57087, 57087}, {44198, 65535, 50417}, {55049, 65535, 44563}, {61655, 59864, 51156}, // 32-35
        {61655, 48649, 55461}, {55807, 32736, 54980}, {55807, 20283, 46171}, {62194, 2056, 33924}, // 36-39
        {64612, 65535, 49415}, {61891, 65535, 31200}, {65535, 64250, 38995}, {65535, 54851, 38793}, // 40-43
        {55807, 31430, 37909}, {55807, 19619, 31579}, {65535, 3318, 27783}, {57330, 6925, 23104}, // 44-47
        {64764, 62451, 1285}, {58915, 65535, 8569}, {57946, 64673, 19633}, {64673, 55476, 15636}, // 48-51
        {65535, 35630, 6846}, {61655, 26329, 3932}, {65535, 1930, 1307}, {56797, 2056, 1542}, // 52-55
        {10114, 64764, 8266}, {33132, 64764, 8932}, {54200, 62517, 15458}, {48249, 39472, 1408}, // 56-59
        {50849, 24045, 808}, {55430, 14760, 835}, {50014, 1447, 490}, {31453, 1134, 854}, // 60-63
        {1977, 24778, 6673}, {0, 32896, 4369}, {39314, 48249, 11729}, {33023, 28109, 4439}, // 64-67
        {25869, 19390, 17648}, {21787, 22064, 22285}, {11520, 11520, 11520}, {0, 0, 0}, // 68-71
};

} // namespace

void AppDefaultsTest::paletteIsTheTable()
{
    // The vector starts empty, so the initializer has to size it as well as fill it. The size is
    // compared first, since a failed QCOMPARE leaves the function before palette.at(i) could run
    // past the end.
    QVector<QColor> palette;
    initColorPalette(palette);
    QCOMPARE(palette.size(), 72);
    for (int i = 0; i < 72; ++i) {
        const QRgba64 c = palette.at(i).rgba64();
        // The message is the index, which tells which of the 72 entries differs.
        QVERIFY2(c.red() == kPalette[i].r && c.green() == kPalette[i].g && c.blue() == kPalette[i].b,
                 qPrintable(QString::number(i)));
        QCOMPARE(c.alpha(), quint16(65535));
    }
    // The basic colours by name.
    QCOMPARE(palette.at(0).rgb(), QColor(Qt::white).rgb());
    QCOMPARE(palette.at(7).rgb(), QColor(Qt::black).rgb());
}

void AppDefaultsTest::paletteIsResizedTo72()
{
    // A vector that is too long has to shrink and an empty one has to grow; the initializer may
    // not rely on the size it is given.
    QVector<QColor> palette(100, Qt::red);
    initColorPalette(palette);
    QCOMPARE(palette.size(), 72);
    QCOMPARE(palette.at(0).rgba64().red(), quint16(65535));
    QVector<QColor> empty;
    initColorPalette(empty);
    QCOMPARE(empty.size(), 72);
}

void AppDefaultsTest::appFonts()
{
    // The initializer receives a bare pointer and cannot check the length, so the array is
    // declared with AppFontCount entries.
    QFont fonts[AppFontCount];
    initAppFonts(fonts);
    QCOMPARE(fonts[2].family(), QStringLiteral("Lucida Sans Typewriter"));
    QCOMPARE(fonts[4].family(), QStringLiteral("Symbol"));
    QCOMPARE(fonts[5].family(), QStringLiteral("Microsoft Sans Serif"));
    QCOMPARE(fonts[6].family(), QStringLiteral("Arial"));
    // On macOS a leading dot marks a hidden system font, a name that is not meant to be requested
    // by family.
    for (int i = 0; i < 4; ++i)
        QVERIFY(!fonts[i].family().startsWith(QLatin1Char('.')));
}

void AppDefaultsTest::dataWindowDefaults()
{
    QFont fonts[AppFontCount];
    initAppFonts(fonts);
    // Entries 0 and 1 get names and sizes that occur nowhere else in the test. The names then show
    // which entry a font was taken from, and the sizes 13 and 14 show that the constructor sets
    // its own 10 points and does not inherit them.
    fonts[0] = QFont(QStringLiteral("General"), 13);
    fonts[1] = QFont(QStringLiteral("Title"), 14);
    const DataWindowDefaults d(fonts);
    QCOMPARE(d.numberFormat.notation, qint16(2));
    QCOMPARE(d.numberFormat.dateFormat, qint16(1));
    QCOMPARE(d.numberFormat.timeFormat, qint16(0));
    QCOMPARE(d.numberFormat.digits, qint16(5));
    QCOMPARE(d.numberFormat.flags, qint16(1));
    QCOMPARE(d.columnType, 3);
    QCOMPARE(d.dateChoice, qint16(0));
    QCOMPARE(d.columnWidth, qint16(90));
    QCOMPARE(d.rowHeight, qint16(20));
    QCOMPARE(d.alignment, qint16(1));
    QCOMPARE(d.textColor, QColor(Qt::black));
    QCOMPARE(d.backgroundColor, QColor(Qt::white));
    QCOMPARE(d.dataFont.family(), fonts[2].family());
    QCOMPARE(d.dataFont.pointSize(), 10);
    QCOMPARE(d.columnTitleFont.family(), QStringLiteral("Title"));
    QCOMPARE(d.columnTitleFont.pointSize(), 10);
    // 75 is QFont::Bold on the weight scale of Qt 5. The title font passed in was not bold, so the
    // constructor must have added it.
    QCOMPARE(d.columnTitleFont.weight(), 75);
    QCOMPARE(d.headerNumberFont.family(), fonts[2].family());
    QCOMPARE(d.headerNumberFont.pointSize(), 8);
    QCOMPARE(d.headerNumberFont.weight(), 75);
    QCOMPARE(d.fourthFont.family(), QStringLiteral("General"));
    QCOMPARE(d.fourthFont.pointSize(), 10);
    QVERIFY(d.showToolStrip);
    QVERIFY(!d.showColumnNumbers);
}

// With column type 3, date choices 0, 1 and 2 select formats 1, 3 and 8, and an unknown choice
// such as 7 falls back to 1. With column type 2 the format is replaced only in the row whose flags
// are 5, that is 1 with the bit 4 added.
void AppDefaultsTest::dateFormatFollowsTheDateChoice_data()
{
    QTest::addColumn<int>("columnType");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("dateChoice");
    QTest::addColumn<int>("expected");
    QTest::newRow("month first") << 3 << 1 << 0 << 1;
    QTest::newRow("day first") << 3 << 1 << 1 << 3;
    QTest::newRow("year first") << 3 << 1 << 2 << 8;
    QTest::newRow("other choice") << 3 << 1 << 7 << 1;
    QTest::newRow("date column, not as time: unchanged") << 2 << 1 << 2 << 99;
    QTest::newRow("date column shown as time") << 2 << 5 << 2 << 8;
}

void AppDefaultsTest::dateFormatFollowsTheDateChoice()
{
    QFETCH(int, columnType);
    QFETCH(int, flags);
    QFETCH(int, dateChoice);
    QFETCH(int, expected);
    DataWindowDefaults d;
    d.columnType = columnType;
    d.numberFormat.setFlagWord(flags);
    // 99 is none of the formats the rule selects, so finding it afterwards proves that
    // updateDateFormat left the field alone.
    d.numberFormat.dateFormat = 99;
    d.dateChoice = qint16(dateChoice);
    d.updateDateFormat();
    QCOMPARE(int(d.numberFormat.dateFormat), expected);
}

void AppDefaultsTest::appSettings()
{
    // The family name is passed in so that the test can recognise it in editorFontFamily; the
    // other values checked here come from the constructor.
    AppSettings s(QStringLiteral("Editor Family"));
    QCOMPARE(s.rowsToAdd, 1);
    QCOMPARE(s.columnsToAdd, 1);
    QVERIFY(!s.overwriteMode);
    QVERIFY(s.dataWindowFlag);
    QCOMPARE(s.seriesFinalValue, 10.0);
    QVERIFY(s.findCaseSensitive && s.findWholeWords && !s.findBackward && s.findWrap);
    QVERIFY(s.textImportOptions[0] && !s.textImportOptions[1]);
    QVERIFY(s.showEditorRowNumbers);
    QCOMPARE(s.customFontSize, 36);
    QCOMPARE(s.customMarkerSize, 5);
    QCOMPARE(s.customMarkerCount, 25);
    QCOMPARE(s.editorFontFamily, QStringLiteral("Editor Family"));
    QCOMPARE(s.editorFontSize, 10);

    // All five series fields are moved away from their defaults first. Otherwise the comparisons
    // after initFillSeriesDefaults would hold even if it did nothing, since the constructor has
    // already been run.
    s.seriesInitialValue = 5;
    s.seriesIncrement = 2;
    s.seriesMultiplier = 3;
    s.seriesFinalValue = 0;
    s.seriesUseFinalValue = 1;
    initFillSeriesDefaults(s);
    QCOMPARE(s.seriesInitialValue, 1.0);
    QCOMPARE(s.seriesIncrement, 1.0);
    QCOMPARE(s.seriesMultiplier, 1.0);
    QCOMPARE(s.seriesFinalValue, 10.0);
    QCOMPARE(s.seriesUseFinalValue, qint16(0));

    // One field of each kind is disturbed before the two resets. The 64-bit value is set to 9 to
    // show the boundary of resetFurtherValues: it must survive the call that clears furtherFlag.
    s.optionFlags[2] = false;
    s.binSettings.exportFormat = 2;
    s.furtherFlag = true;
    s.furtherValue64 = 9;
    s.resetOptionFlags();
    s.resetFurtherValues();
    QVERIFY(s.optionFlags[2]);
    QCOMPARE(s.binSettings, BinSettings());
    QVERIFY(!s.furtherFlag);
    QCOMPARE(s.furtherValue64, qint64(9));   // not among the reset values
}

void AppDefaultsTest::streamFormats()
{
    const StreamFormatInfo f;
    QCOMPARE(f.highestStreamVersion, int(QDataStream::Qt_5_13));
    QCOMPARE(f.writtenStreamVersion, int(QDataStream::Qt_5_12));
    // The cast compares bit patterns. 0xAB00EF00 has its top bit set, so a signed 32-bit field
    // would hold it as a negative number.
    QCOMPARE(quint32(f.magic), 0xAB00EF00u);
    QCOMPARE(f.dataWindowMime, QStringLiteral("corvalumetry/data-window-binary"));
    QCOMPARE(f.colorPaletteMime, QStringLiteral("corvalumetry/plotcolorpalette-file-binary"));
    QCOMPARE(f.preferencesMime, QStringLiteral("corvalumetry/preferences-file-binary"));
    QCOMPARE(f.pictureMime, QStringLiteral("corvalumetry/qpicture"));
    QCOMPARE(f.emfMime, QStringLiteral("image/x-emf"));
    // 18 is also the numeric value of QDataStream::Qt_5_12, the stream version checked above as
    // the one written. Raising one of these versions changes what is stored in files, so it should
    // fail here first.
    for (qint32 v : {f.textTableVersion, f.macroFileVersion, f.colorPaletteVersion, f.plotObjectsVersion,
                     f.plotFileVersion, f.layoutFileVersion, f.plotScriptVersion, f.preferencesVersion,
                     f.styleFileVersion})
        QCOMPARE(v, 18);
}

// The locales are built explicitly and do not depend on the machine running the test. German and
// French write a decimal comma, the C locale and United States English a point.
void AppDefaultsTest::syntaxCharsComeFromTheCLocale_data()
{
    QTest::addColumn<QLocale>("system");
    QTest::addColumn<bool>("otherDecimalPoint");
    QTest::newRow("C") << QLocale(QLocale::C) << false;
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << false;
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << true;
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << true;
}

void AppDefaultsTest::syntaxCharsComeFromTheCLocale()
{
    QFETCH(QLocale, system);
    QFETCH(bool, otherDecimalPoint);
    const TextSyntaxChars t(system);
    // The constructor derives both flags from the locale, and they start out equal. They are
    // separate fields because setDecimalSeparatorMode can later change the second while the first
    // still remembers the system.
    QCOMPARE(t.systemUsesOtherDecimalPoint, otherDecimalPoint);
    QCOMPARE(t.useCommaDecimalPoint, otherDecimalPoint);
    // The characters themselves never follow the system locale.
    QCOMPARE(t.decimalPoint, QLatin1Char('.'));
    QCOMPARE(t.groupSeparator, QLatin1Char(','));
    QCOMPARE(t.plusSign, QLatin1Char('+'));
    QCOMPARE(t.minusSign, QLatin1Char('-'));
    QCOMPARE(t.exponent, QLatin1Char('e'));
    QCOMPARE(t.exponentUpper, QLatin1Char('E'));
    QCOMPARE(t.zeroDigit, QLatin1Char('0'));
    QCOMPARE(t.oneDigit, QLatin1Char('1'));
    QCOMPARE(t.nineDigit, QLatin1Char('9'));
    QCOMPARE(t.currency, QLatin1Char('$'));
    QCOMPARE(t.timeSeparator, QLatin1Char(':'));
    QCOMPARE(t.bullet, QChar(0x2022));
    QCOMPARE(t.quote, QLatin1Char('"'));
    QCOMPARE(t.amText, QStringLiteral("AM"));
    QCOMPARE(t.pmText, QStringLiteral("PM"));
    QCOMPARE(t.unitNames[11], QStringLiteral("Dec"));
    QCOMPARE(t.unitNames[12], QStringLiteral("day"));
    QCOMPARE(t.unitNames[20], QStringLiteral("day"));
    QCOMPARE(t.unitNames[21], QStringLiteral("days"));
    QCOMPARE(t.unitNames[28], QStringLiteral("sec"));
    QCOMPARE(t.lineEnd, QStringLiteral("\r\n"));
    QVERIFY(t.twoDigitYears);
    QVERIFY(t.localeAwareSorting);

    // A copy has to carry the table of names as well as the flag derived from the locale.
    const TextSyntaxChars copy(t);
    QCOMPARE(copy.unitNames[29], t.unitNames[29]);
    QCOMPARE(copy.useCommaDecimalPoint, t.useCommaDecimalPoint);
}

// Mode 2 asks for the comma, mode 0 follows the system flag, and other values, 1 and 7 here, mean
// the period. The changed column is the expected return value; it is true in just those rows where
// before and after differ.
void AppDefaultsTest::decimalSeparatorMode_data()
{
    QTest::addColumn<bool>("systemComma");
    QTest::addColumn<bool>("before");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("after");
    QTest::addColumn<bool>("changed");
    QTest::newRow("comma already set") << false << true << 2 << true << false;
    QTest::newRow("comma") << false << false << 2 << true << true;
    QTest::newRow("period") << true << true << 1 << false << true;
    QTest::newRow("any other is period") << true << true << 7 << false << true;
    QTest::newRow("system default, comma system") << true << false << 0 << true << true;
    QTest::newRow("system default, period system") << false << false << 0 << false << false;
}

void AppDefaultsTest::decimalSeparatorMode()
{
    QFETCH(bool, systemComma);
    QFETCH(bool, before);
    QFETCH(int, mode);
    QFETCH(bool, after);
    QFETCH(bool, changed);
    TextSyntaxChars t(QLocale(QLocale::C));
    // The fields are overwritten after construction, so a row can combine a comma system with a
    // period setting, which no constructor call would give.
    t.systemUsesOtherDecimalPoint = systemComma;
    t.useCommaDecimalPoint = before;
    QCOMPARE(t.setDecimalSeparatorMode(qint16(mode)), changed);
    QCOMPARE(t.useCommaDecimalPoint, after);
    // Choosing the comma moves only the flag; the character itself remains a period.
    QCOMPARE(t.decimalPoint, QLatin1Char('.'));
}

void AppDefaultsTest::toolWindowLayout()
{
    ToolWindowLayout layout;
    // One flag and one position are spoiled beforehand, so the loops below show that the
    // initializer overwrites old contents, including a window that was set to open.
    layout.openAtStart[3] = true;
    layout.positions[4] = QPoint(3, 4);
    initToolWindowLayout(layout);
    const bool expected[6] = {true, true, false, false, false, false};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(layout.openAtStart[i], expected[i]);
    for (const QPoint &p : layout.positions)
        QCOMPARE(p, QPoint(-1, -1));
    // The states need no initializer call: a default-constructed object already has the six
    // windows hidden and at (-1, -1), the same position that the layout uses.
    const ToolWindowStates states;
    for (int i = 0; i < 6; ++i) {
        QVERIFY(!states.visible[i]);
        QCOMPARE(states.positions[i], QPoint(-1, -1));
    }
}

void AppDefaultsTest::imageExportDefaults()
{
    ImageExportOptions o;
    // The old 400 must not survive. The 5 passed next is stored as the screen scaling choice
    // without being turned into a percentage: scalePercent is 100 here, although
    // imageExportScalePercent gives 600 for that choice.
    o.scalePercent = 400;
    initImageExportOptions(o, 5);
    QVERIFY(o.sameSizeAsPlot);
    QVERIFY(!o.useFrameSize);
    QCOMPARE(o.axisSize, QSizeF(400, 0));
    QCOMPARE(o.frameSize, QSizeF(500, 0));
    QCOMPARE(o.scalePercent, 100);
    QVERIFY(!o.minimalWhiteSpace);
    QVERIFY(o.useColor);
    QVERIFY(!o.transparent);
    QCOMPARE(o.screenScalingChoice, 5);
    QCOMPARE(o.resolutionChoice, 0);
    QCOMPARE(o.quality, 0);
    QCOMPARE(o.compression, 1);
}

// Screen choices 0, 5 and 6 give fixed percentages, and the resolution 5 in the first row has no
// effect. For choices 7 and 9 the result is the resolution over 72 dpi, rounded: 100 / 72 is
// 138.89 percent and becomes 139. A resolution index outside the list is held to its ends, so 40
// gives the 1944 of 1400 dpi and -2 the 100 of 72 dpi.
void AppDefaultsTest::imageExportScalePercent_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<int>("expected");
    QTest::newRow("screen 0") << 0 << 5 << 100;
    QTest::newRow("screen 5") << 5 << 0 << 600;
    QTest::newRow("screen 6") << 6 << 0 << 800;
    QTest::newRow("72 dpi") << 7 << 0 << 100;
    QTest::newRow("100 dpi rounds") << 7 << 1 << 139;   // 138.89
    QTest::newRow("300 dpi") << 9 << 5 << 417;          // 416.67
    QTest::newRow("500 dpi") << 7 << 7 << 694;          // 694.44
    QTest::newRow("1400 dpi") << 7 << 13 << 1944;       // 1944.44
    QTest::newRow("beyond the list") << 7 << 40 << 1944;
    QTest::newRow("negative resolution") << 7 << -2 << 100;
}

void AppDefaultsTest::imageExportScalePercent()
{
    QFETCH(int, screen);
    QFETCH(int, resolution);
    QFETCH(int, expected);
    // The leading :: is required. Inside the class the plain name finds the test slot, which takes
    // no arguments, and the call would not compile.
    QCOMPARE(::imageExportScalePercent(screen, resolution), expected);
}

void AppDefaultsTest::drawingAttributes()
{
    ObjectAttributes a;
    // Indices 1 to 6 address the six fields. An index on either side of that range reads as
    // 0xFFFF, which is checked for 0 and 7.
    QCOMPARE(a.byIndex(1), 0);
    QCOMPARE(a.byIndex(2), 1);
    QCOMPARE(a.byIndex(3), 7);
    QCOMPARE(a.byIndex(4), 0);
    QCOMPARE(a.byIndex(5), 0);
    QCOMPARE(a.byIndex(6), 0);
    QCOMPARE(a.byIndex(0), 0xFFFF);
    QCOMPARE(a.byIndex(7), 0xFFFF);
    a.setByIndex(6, 0x12345);   // truncated to 16 bits
    QCOMPARE(a.lineStyle, qint16(0x2345));
    // Writing to an index outside the range must be ignored. Comparing the whole record with a
    // copy shows that no other field was hit instead.
    const ObjectAttributes before = a;
    a.setByIndex(9, 3);
    QCOMPARE(a, before);

    // The record still holds 0x2345 as its line style, so this call has to replace values and not
    // merely fill in a fresh object.
    initLayoutObjectAttributes(a);
    QCOMPARE(a.fillPattern, qint16(0));
    QCOMPARE(a.penPattern, qint16(1));
    QCOMPARE(a.foreColor, qint16(1));
    QCOMPARE(a.backColor, qint16(0));
    QCOMPARE(a.lineWidth, qint16(0));
    QCOMPARE(a.lineStyle, qint16(8));
}

void AppDefaultsTest::drawingAttributesRecord()
{
    ObjectAttributes a;
    // The fields are set away from the constructor's values, and the negative pen pattern checks
    // that the sign survives the stream.
    a.fillPattern = 3;
    a.penPattern = -2;
    a.foreColor = 71;
    a.backColor = 8;
    a.lineWidth = 11;
    a.lineStyle = 8;
    QByteArray bytes;
    {
        // The inner scope ends the writing stream before the bytes are compared.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << a;
    }
    // The fixture fixes order, width and byte order of the fields. A round trip alone would still
    // pass if the writing and reading operators were changed in the same way, and files already
    // saved would no longer load.
    QCOMPARE(bytes, fixtureBytes("core", "object_attributes.bin"));

    QDataStream in(bytes);
    ObjectAttributes b;
    in >> b;
    QCOMPARE(b, a);
    QCOMPARE(in.status(), QDataStream::Ok);

    // Another tag throws and leaves the record as it was.
    QByteArray wrong = bytes;
    // Only one byte is altered and the length stays the same, so the exception comes from the tag
    // and not from running out of data.
    wrong[3] = char(0x1C);
    QDataStream in2(wrong);
    ObjectAttributes c;
    try {
        in2 >> c;
        // Reached only when nothing was thrown. QFAIL records the failure and returns from the
        // function, so the comparison after the try block is skipped.
        QFAIL("no exception");
    } catch (const ZPException &e) {
        QCOMPARE(e.type(), 9);
        QCOMPARE(e.errorId(), 14);
    }
    QCOMPARE(c, ObjectAttributes());
}

void AppDefaultsTest::plotFrameDefaults()
{
    // The vector starts with 3 entries to show that the initializer enlarges it to 29.
    QVector<PlotFrameGeometry> defaults(3);
    initPlotFrameDefaults(defaults, QSize(1000, 800));
    QCOMPARE(defaults.size(), 29);
    // Entry i holds the layout of plot type i + 1.
    for (int i = 0; i < defaults.size(); ++i) {
        // A new object for each type keeps values of the previous one from leaking into the
        // expectation. Since the expected layout comes from defaultsForType itself, this loop
        // checks the order and the page size passed on; the two literal comparisons after it check
        // actual contents.
        PlotFrameGeometry expected;
        expected.defaultsForType(i + 1, QSize(1000, 800));
        QVERIFY2(defaults.at(i) == expected, qPrintable(QString::number(i)));
    }
    QCOMPARE(defaults.at(4).pageRect, QRectF(0, 0, 540, 440));     // Probability
    QCOMPARE(defaults.at(27).legendBoxAttributes.lineStyle, qint16(8)); // Fill
}

// The moc output is included at the end because the Q_OBJECT class lives in this source file and
// not in a header: the generated code needs the complete class definition above it, and without it
// the link would fail.
ZP_TEST_MAIN(AppDefaultsTest)
#include "tst_AppDefaults.moc"
