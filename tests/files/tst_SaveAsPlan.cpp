/*
 * Checks the rules behind Save As without opening a dialog or writing a file: which plan results
 * from a window kind, a file kind and a filter index, which filters the dialogs list, and how a
 * name becomes a file name. The plan cases form a table, in which small helpers build the expected
 * plan and one test function runs each row through SaveAsPlan::choose. The table uses bare filter
 * indices, and the test of the filter lists pins the text that stands at many of them, so
 * reordering a list means renumbering the table.
 */
#include "core/TextFileDialogs.h"
#include "core/WindowBase.h"
#include "files/DocumentFiles.h"
#include "files/FileDialogFilters.h"
#include "files/SaveAsPlan.h"
#include "support/CoreTestMain.h"

#include <QtTest>

// Lets a plan travel through the QVariant behind addColumn and QFETCH; it has to stand at global
// scope and before the type is first used in either.
Q_DECLARE_METATYPE(SaveAsPlan)

namespace {

// The table's window column is an int, and QTestData's operator << goes by the operand's own type,
// so an enum value streamed directly would fail as a type mismatch. These constants, like the
// int() around PlotScript below, give the operand the right type.
constexpr int Data = WindowKind::Data;
constexpr int Plot = WindowKind::Plot;
constexpr int Layout = WindowKind::Layout;

// Fields not named here keep the values of a default-constructed plan, as in text() and picture(),
// so an expected plan states just what its action uses.
SaveAsPlan document(int version, bool includeData = true, bool group = false)
{
    SaveAsPlan p;
    p.action = SaveAsPlan::Document;
    p.version = version;
    p.includeData = includeData;
    p.group = group;
    return p;
}

SaveAsPlan text(bool groupSeparator, SaveAsPlan::Encoding encoding)
{
    SaveAsPlan p;
    p.action = SaveAsPlan::Text;
    p.groupSeparator = groupSeparator;
    p.encoding = encoding;
    return p;
}

SaveAsPlan picture(int kind)
{
    SaveAsPlan p;
    p.action = SaveAsPlan::Picture;
    p.pictureKind = kind;
    return p;
}

// Spells out a plan for the failure message, as a bare comparison would not show which field
// differs. The action and the encoding appear as their enum numbers.
QString describe(const SaveAsPlan &p)
{
    return QStringLiteral("action %1 version %2 data %3 group %4 separator %5 encoding %6 picture %7")
        .arg(p.action).arg(p.version).arg(p.includeData).arg(p.group).arg(p.groupSeparator).arg(p.encoding)
        .arg(p.pictureKind);
}

} // namespace

// What Save As writes for a window kind, the chosen name's file kind and
// the selected filter; the filter lists it is chosen from; the file names
// it proposes.
class SaveAsPlanTest : public QObject
{
    Q_OBJECT
private slots:
    void matrix_data();
    void matrix();
    void filterLists();
    void sanitizedNames_data();
    void sanitizedNames();
};

void SaveAsPlanTest::matrix_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("fileKind");   // FileTypes: 0 txt, 1 csv, 2 dat, 3 yda, 4 ypc, 6 ypl, 26 png ...
    QTest::addColumn<int>("filter");     // its index in the window's list, -1 for none
    QTest::addColumn<SaveAsPlan>("plan");
    QTest::addColumn<bool>("current");   // later Saves may write in place

    // A refusal is expected as an untouched default plan, so these rows also depend on the
    // defaults of SaveAsPlan.
    const SaveAsPlan refuse;
    // Data windows: the suffix picks the kind, the filter the variant.
    QTest::newRow("data yda, data filter") << Data << 3 << 0 << document(14) << true;
    // The file kind is 3 as in the row above; index 5 alone turns version 14 into 13 and rules out
    // saving in place later.
    QTest::newRow("data yda, 4.x filter") << Data << 3 << 5 << document(13) << false;
    QTest::newRow("data yda typed under the comma filter") << Data << 3 << 2 << document(14) << true;
    QTest::newRow("data yda, no filter") << Data << 3 << -1 << document(14) << true;
    QTest::newRow("data txt, tab filter") << Data << 0 << 1 << text(false, SaveAsPlan::ExportEncoding) << false;
    QTest::newRow("data csv, comma filter") << Data << 1 << 2 << text(true, SaveAsPlan::ExportEncoding) << false;
    // The separator flag follows the filter and not the suffix: a csv name gets true under index 2
    // but false under index 0.
    QTest::newRow("data csv, data filter") << Data << 1 << 0 << text(false, SaveAsPlan::ExportEncoding) << false;
    QTest::newRow("data txt, UTF-8") << Data << 0 << 3 << text(false, SaveAsPlan::Utf8) << false;
    QTest::newRow("data txt, UTF-16") << Data << 0 << 4 << text(false, SaveAsPlan::Utf16) << false;
    QTest::newRow("data txt, 4.x filter") << Data << 0 << 5 << text(false, SaveAsPlan::ExportEncoding) << false;
    QTest::newRow("data dat refused") << Data << 2 << 1 << refuse << false;
    QTest::newRow("data ypc refused") << Data << 4 << 0 << refuse << false;
    QTest::newRow("data png refused") << Data << 26 << 4 << refuse << false;

    // Plot windows.
    QTest::newRow("plot ypc") << Plot << 4 << 0 << document(23) << true;
    // Index 1 clears includeData and leaves the version at 23, so a plot saved without its data
    // still counts as current.
    QTest::newRow("plot ypc, picture filter: no data") << Plot << 4 << 1 << document(23, false) << true;
    QTest::newRow("plot ypc, 4.0") << Plot << 4 << 10 << document(17) << false;
    QTest::newRow("plot ypc, 4.5") << Plot << 4 << 11 << document(19) << false;
    QTest::newRow("plot ypc under the PNG filter") << Plot << 4 << 4 << document(23) << true;
    // The index stays 0 in these rows, so the picture kind comes from the file kind alone. Kinds
    // 21 and 22 are missing because they are refused below, 22 even under index 3, the JPEG entry.
    for (int kind : {20, 23, 25, 26, 27, 28, 29, 30})
        QTest::addRow("plot picture kind %d", kind) << Plot << kind << 0 << picture(kind) << false;
    QTest::newRow("plot jpg refused") << Plot << 22 << 3 << refuse << false;
    QTest::newRow("plot gif refused") << Plot << 21 << 0 << refuse << false;
    QTest::newRow("plot txt refused") << Plot << 0 << 0 << refuse << false;
    QTest::newRow("plot ypl refused") << Plot << 6 << 0 << refuse << false;

    // The layout window: every filter but the first saves the group.
    QTest::newRow("layout ypl") << Layout << 6 << 0 << document(20, true, false) << true;
    QTest::newRow("layout ypl, group") << Layout << 6 << 1 << document(20, true, true) << true;
    QTest::newRow("layout ypl, under a picture filter") << Layout << 6 << 5 << document(20, true, true) << true;
    QTest::newRow("layout ypl, 4.0") << Layout << 6 << 10 << document(16, true, true) << false;
    QTest::newRow("layout ypl, 4.5") << Layout << 6 << 11 << document(17, true, true) << false;
    // An index of -1 is not the first filter, so it saves the group too; a data window without a
    // filter gets the same plan as under its first one.
    QTest::newRow("layout ypl, no filter") << Layout << 6 << -1 << document(20, true, true) << true;
    QTest::newRow("layout pdf") << Layout << 30 << 7 << picture(30) << false;
    QTest::newRow("layout ypc refused") << Layout << 4 << 0 << refuse << false;

    QTest::newRow("other windows refuse") << int(WindowKind::PlotScript) << 7 << 0 << refuse << false;
}

void SaveAsPlanTest::matrix()
{
    QFETCH(int, window);
    QFETCH(int, fileKind);
    QFETCH(int, filter);
    QFETCH(SaveAsPlan, plan);
    QFETCH(bool, current);
    const SaveAsPlan chosen = SaveAsPlan::choose(window, fileKind, filter);
    QVERIFY2(chosen == plan, qPrintable(describe(chosen) + " / expected " + describe(plan)));
    // The flag is asked of the plan alone, without the window or the filter: documents of version
    // 14, 23 and 20 count as current in the table, while texts, pictures and refusals do not.
    QCOMPARE(chosen.isCurrentVersion(), current);
}

void SaveAsPlanTest::filterLists()
{
    QCOMPARE(dataSaveFilters(), QStringList({"Corvalumetry Data (*.yda)", "Tab Delimited Text (*.txt)",
                                             "Comma Delimited Text (*.csv)", "Unicode UTF-8 (*.txt)",
                                             "Unicode UTF-16 (*.txt)", "Corvalumetry 4.x Data (*.yda)"}));
    const QStringList plot = plotSaveFilters();
    const QStringList layout = layoutSaveFilters();
    // Twelve entries are two of the window's own, the eight pictures and two for older versions,
    // which puts those at 10 and 11, the indices used in the table.
    QCOMPARE(plot.size(), 12);
    QCOMPARE(layout.size(), 12);
    QCOMPARE(plot.at(1), QStringLiteral("Corvalumetry Picture (*.ypc)"));
    QCOMPARE(plot.at(10), QStringLiteral("Corvalumetry 4.0 Plot (*.ypc)"));
    QCOMPARE(plot.at(11), QStringLiteral("Corvalumetry 4.5 Plot (*.ypc)"));
    QCOMPARE(layout.at(0), QStringLiteral("Corvalumetry Layout (*.ypl)"));
    QCOMPARE(layout.at(11), QStringLiteral("Corvalumetry 4.5 Group Layout (*.ypl)"));
    // The picture entries are shared, in the order of their indices.
    const QStringList pictures = {"Windows BMP (*.bmp)", "JPEG (*.jpeg)", "PNG (*.png)", "TIFF (*.tiff)",
                                  "SVG (*.svg)", "PDF (*.pdf)", "Windows Metafile (*.wmf)",
                                  "Enhanced Metafile (*.emf)"};
    QCOMPARE(plot.mid(2, 8), pictures);
    QCOMPARE(layout.mid(2, 8), pictures);

    // The open dialogs' lists.
    QCOMPARE(fileDialogFilter(DialogFilterKind::Data),
             QStringLiteral("All Readable Documents (*.txt *.csv *.dat *.yda);;Corvalumetry Documents (*.yda);;"
                            "Text Documents (*.txt *.csv *.dat);;All Documents (*)"));
    QCOMPARE(fileDialogFilters(DialogFilterKind::Documents).at(0),
             QStringLiteral("All Readable Documents (*.txt *.csv *.dat *.yda *.ypc *.eqn *.ypl *.ysc *.yst *.xls "
                            "*.xl3 *.xl4 *.xl5 *.xl8 *.xlsx *.bmp *.jpg *.jpeg *.tif *.tiff *.png *.pict *.pct *.svg)"));
    QCOMPARE(fileDialogFilter(DialogFilterKind::PlotScript), QStringLiteral("Plot Script Documents (*.ysc)"));
    QCOMPARE(fileDialogFilters(DialogFilterKind::TextEncodings).size(), 3);
    QCOMPARE(fileDialogFilter(10), QString());
    // A selected filter is found by its text, the last equal entry counting.
    QCOMPARE(filterIndex(dataSaveFilters(), "Unicode UTF-16 (*.txt)"), 4);
    // An empty selection gives -1, the value that the table's rows without a filter pass to
    // choose.
    QCOMPARE(filterIndex(dataSaveFilters(), QString()), -1);
    QCOMPARE(filterIndex(QStringList({"a", "b", "a"}), "a"), 2);
}

void SaveAsPlanTest::sanitizedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << "Data 1" << "Data 1";
    QTest::newRow("slash, colon, question") << "A/B: run?" << "A_B_ run_";
    // Each of the nine characters becomes one underscore, so neighbours are not merged and the
    // length stays the same.
    QTest::newRow("all nine") << "a:b/c\\d?e<f>g*h|i\"j" << "a_b_c_d_e_f_g_h_i_j";
    QTest::newRow("others kept") << "x.y-z (1) é" << "x.y-z (1) é";
    QTest::newRow("empty") << "" << "";
}

void SaveAsPlanTest::sanitizedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(sanitizeFileName(name), file);
}

// The class with Q_OBJECT lives in this .cpp, so the moc output is included at the end, where the
// class is already defined.
ZP_CORE_TEST_MAIN(SaveAsPlanTest)
#include "tst_SaveAsPlan.moc"
