#include "core/AppServices.h"
#include "core/MacFontTable.h"
#include "objects/MacTableConversion.h"
#include "support/Fixtures.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextCodec>
#include <QtTest>

namespace {

MacFontTable fontTable()
{
    MacFontTable fonts;
    fonts.addFamily(QStringLiteral("Arial"));
    fonts.addFamily(QStringLiteral("DejaVu Serif"));
    return fonts;
}

// The styled 3 x 2 table the fixture script packs, with its measuring.
ZPTable legacyFixtureTable(const QJsonObject &o)
{
    ZPTable t;
    t.setSize(3, 2, true);
    t.frame.style = 4;
    t.frame.color = 7;
    t.options.minimumRowSize = 3;
    t.options.minimumColumnSize = 5;
    t.options.packColumns = true;
    t.options.fixedRowSize = true;
    t.linkFlags = 1;
    const QJsonArray cells = o.value("cells").toArray();
    QHash<QString, QSize> sizes;
    for (int k = 0; k < 6; ++k) {
        const QJsonObject c = cells.at(k).toObject();
        ZPTableCellStyle &s = t.cells[k].style;
        t.cells[k].text = c.value("text").toString();
        s.fontFamily = o.value("families").toArray().at(k).toString();
        s.fontSize = o.value("sizes").toArray().at(k).toInt();
        s.styleBits = o.value("bits").toArray().at(k).toInt();
        s.alignment = c.value("align").toInt();
        s.horizontalLineStyle = c.value("hs").toInt();
        s.verticalLineStyle = c.value("v").toInt();
        s.backgroundPattern = c.value("bgp").toInt();
        s.backgroundColor = c.value("bgc").toInt();
        sizes.insert(t.cells[k].text, QSize(c.value("w").toInt(), c.value("h").toInt()));
    }
    ZPTable::setCellMeasureHook([sizes](const ZPTableCell &cell, double r) {
        const QSize s = sizes.value(cell.text);
        return QSize(roundToInt(s.width() * r / 72), roundToInt(s.height() * r / 72));
    });
    return t;
}

} // namespace

class MacTableConversionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void goldenRecordOfStyledTable();
    void goldenRecordReadsBackFieldByField();
    void cellConversions_data();
    void cellConversions();
    void fixedSizeOptionGivesBoth();
    void textsCutAtCharacterBoundaries_data();
    void textsCutAtCharacterBoundaries();
    void oversizedLegacyGridKeepsCellPlaces();
    void shortCellVectorsNeverIndexedPast();
};

void MacTableConversionTest::initTestCase()
{
    // Legacy texts travel in the application encoding; the fixture wrote
    // UTF-8.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

void MacTableConversionTest::cleanup()
{
    ZPTable::setCellMeasureHook(nullptr);
}

void MacTableConversionTest::goldenRecordOfStyledTable()
{
    const QJsonObject o =
        QJsonDocument::fromJson(fixtureBytes(QStringLiteral("objects"), QStringLiteral("table_legacy.json"))).object();
    const ZPTable t = legacyFixtureTable(o);
    const MacTableRecord record =
        MacTableConversion::fromTable(t, MacPoint::fromXY(45, 120), fontTable(), TableLabelOptions(), nullptr);
    const QByteArray golden = fixtureBytes(QStringLiteral("objects"), QStringLiteral("table_legacy.bin"));
    QCOMPARE(record.toBytes().toHex(), golden.toHex());
    // The table itself is not laid out by making its record.
    QVERIFY(t.bounds.isNull());
}

void MacTableConversionTest::goldenRecordReadsBackFieldByField()
{
    const QJsonObject o =
        QJsonDocument::fromJson(fixtureBytes(QStringLiteral("objects"), QStringLiteral("table_legacy.json"))).object();
    const MacTableRecord record =
        MacTableRecord::fromBytes(fixtureBytes(QStringLiteral("objects"), QStringLiteral("table_legacy.bin")), false);
    QCOMPARE(record.rows, qint16(3));
    QCOMPARE(record.position.toPointF(), QPointF(45, 120));
    const ZPTable t = MacTableConversion::toTable(record, fontTable());
    QCOMPARE(t.rows, 3);
    QCOMPARE(t.columns, 2);
    QCOMPARE(t.frame.style, 4);
    QCOMPARE(t.frame.color, 7);
    QVERIFY(!t.options.packRows && t.options.packColumns && t.options.fixedRowSize && t.options.fixedColumnSize);
    QCOMPARE(t.options.minimumColumnSize, 5);
    QCOMPARE(t.options.minimumRowSize, 3);
    QCOMPARE(t.linkFlags, qint16(1));
    const ZPTable original = legacyFixtureTable(o);
    for (int k = 0; k < 6; ++k) {
        const ZPTableCellStyle &want = original.cells.at(k).style;
        const ZPTableCell &got = t.cells.at(k);
        QCOMPARE(got.text, original.cells.at(k).text);
        QCOMPARE(got.style.fontFamily, want.fontFamily);
        QCOMPARE(got.style.fontSize, want.fontSize);
        QCOMPARE(got.style.styleBits, want.styleBits & 7); // overline and strike-out dropped
        QCOMPARE(got.style.alignment, want.alignment);
        QCOMPARE(got.style.horizontalLineStyle, want.horizontalLineStyle);
        QCOMPARE(got.style.horizontalLineColor, want.horizontalLineColor);
        QCOMPARE(got.style.verticalLineStyle, want.verticalLineStyle);
        QCOMPARE(got.style.backgroundPattern, want.backgroundPattern);
        QCOMPARE(got.style.backgroundColor, want.backgroundColor);
        QCOMPARE(got.style.textColor, want.textColor);
    }
}

void MacTableConversionTest::cellConversions_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("legacySize");
    QTest::addColumn<int>("backSize");
    QTest::newRow("12 <-> 16") << 12 << 16 << 12;
    QTest::newRow("10 -> 13 -> 10") << 10 << 13 << 10;
    QTest::newRow("9 -> 12 -> 9") << 9 << 12 << 9;
}

void MacTableConversionTest::cellConversions()
{
    QFETCH(int, size);
    QFETCH(int, legacySize);
    QFETCH(int, backSize);
    ZPTableCell cell;
    cell.style.fontFamily = QStringLiteral("DejaVu Serif");
    cell.style.fontSize = size;
    cell.style.styleBits = 0x1F;
    cell.style.textColor = 300; // low byte kept
    cell.style.horizontalLineColor = 12;
    cell.style.horizontalLineStyle = 8;
    cell.style.verticalLineColor = 70;
    cell.style.verticalLineStyle = 5;
    cell.style.backgroundColor = 3;
    cell.style.backgroundPattern = 6;
    cell.text = QStringLiteral("two\nlines");
    cell.layoutWidth = 0x1234;
    cell.layoutHeight = 9;
    const MacTableCell m = MacTableConversion::fromTableCell(cell, fontTable());
    QCOMPARE(m.fontNumber, qint16(41));
    QCOMPARE(int(m.size), legacySize);
    QCOMPARE(m.styleBits, qint16(7));
    QCOMPARE(m.textColor, quint8(300 & 0xFF));
    QCOMPARE(m.hLine, quint16(0x0C08));
    QCOMPARE(m.vLine, quint16(0x4605));
    QCOMPARE(m.background, quint16(0x0306));
    QCOMPARE(m.span1, quint8(0x34));
    QCOMPARE(m.span2, quint8(9));
    QCOMPARE(m.flag, quint8(0));
    const ZPTableCell back = MacTableConversion::toTableCell(m, fontTable());
    QCOMPARE(back.style.fontSize, backSize);
    QCOMPARE(back.style.fontFamily, QStringLiteral("DejaVu Serif"));
    QCOMPARE(back.style.verticalLineColor, 70);
    QCOMPARE(back.text, cell.text);
    // An unknown font number gives the default family; legacy line ends
    // become LF.
    MacTableCell other = m;
    other.fontNumber = 99;
    other.text = QByteArray("a\r\nb");
    const ZPTableCell unknown = MacTableConversion::toTableCell(other, fontTable());
    QCOMPARE(unknown.style.fontFamily, fontTable().defaultFamily());
    QCOMPARE(unknown.text, QStringLiteral("a\nb"));
}

void MacTableConversionTest::fixedSizeOptionGivesBoth()
{
    ZPTable t;
    t.setSize(1, 1, true);
    for (int which = 0; which < 2; ++which) {
        t.options.fixedRowSize = which == 0;
        t.options.fixedColumnSize = which == 1;
        t.options.packRows = which == 0;
        const MacTableRecord r =
            MacTableConversion::fromTable(t, MacPoint(), fontTable(), TableLabelOptions(), nullptr);
        QCOMPARE(r.options, qint16(which == 0 ? 8 | 1 : 8));
        const ZPTable back = MacTableConversion::toTable(MacTableRecord::fromBytes(r.toBytes(), false), fontTable());
        QVERIFY(back.options.fixedRowSize && back.options.fixedColumnSize);
        QCOMPARE(back.options.packRows, which == 0);
    }
}

void MacTableConversionTest::textsCutAtCharacterBoundaries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::newRow("300 ASCII") << QString(300, QLatin1Char('a')) << 255;
    QTest::newRow("2-byte at the edge") << QString(254, QLatin1Char('a')) + QStringLiteral("\u00e9xyz") << 254;
    QTest::newRow("3-byte at the edge") << QString(253, QLatin1Char('a')) + QStringLiteral("\u20ac") << 253;
    QTest::newRow("surrogate pair") << QString(253, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80") << 253;
    QTest::newRow("all 2-byte") << QString(200, QChar(0x00b5)) << 254;
    QTest::newRow("fits") << QStringLiteral("\u00b5m") << 3;
}

void MacTableConversionTest::textsCutAtCharacterBoundaries()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    ZPTableCell cell;
    cell.text = text;
    const MacTableCell m = MacTableConversion::fromTableCell(cell, fontTable());
    QCOMPARE(m.text.size(), bytes);
    const QString back = MacTableConversion::toTableCell(m, fontTable()).text;
    QVERIFY(text.startsWith(back));
    QVERIFY(!back.contains(QChar::ReplacementCharacter));
}

void MacTableConversionTest::oversizedLegacyGridKeepsCellPlaces()
{
    MacTableRecord r;
    r.rows = 70;
    r.columns = 20;
    for (int row = 0; row < 70; ++row) {
        for (int c = 0; c < 20; ++c) {
            MacTableCell cell;
            cell.text = QByteArray::number(row) + ',' + QByteArray::number(c);
            r.cells.append(cell);
        }
    }
    const ZPTable t = MacTableConversion::toTable(MacTableRecord::fromBytes(r.toBytes(), false), fontTable());
    QCOMPARE(t.rows, 64);
    QCOMPARE(t.columns, 16);
    QCOMPARE(t.cells.size(), 1024);
    for (int row = 0; row < 64; row += 7)
        for (int c = 0; c < 16; c += 5)
            QCOMPARE(t.cellAt(row, c).text, QStringLiteral("%1,%2").arg(row).arg(c));
    QCOMPARE(t.cellAt(63, 15).text, QStringLiteral("63,15"));
}

void MacTableConversionTest::shortCellVectorsNeverIndexedPast()
{
    // A table whose cells do not fill its grid makes a record of the rows
    // they fill.
    ZPTable t;
    t.setSize(4, 3, true);
    t.cells.resize(7);
    const MacTableRecord r = MacTableConversion::fromTable(t, MacPoint(), fontTable(), TableLabelOptions(), nullptr);
    QCOMPARE(r.rows, qint16(2));
    QCOMPARE(r.columns, qint16(3));
    QVERIFY(!r.toBytes().isEmpty());
    // And a hand-made record with too few cells gives default ones.
    MacTableRecord hand;
    hand.rows = 2;
    hand.columns = 2;
    hand.cells.resize(1);
    hand.cells[0].text = "x";
    const ZPTable back = MacTableConversion::toTable(hand, fontTable());
    QCOMPARE(back.cells.size(), 4);
    QCOMPARE(back.cellAt(0, 0).text, QStringLiteral("x"));
    QCOMPARE(back.cellAt(1, 1), ZPTableCell());
}

QTEST_MAIN(MacTableConversionTest)
#include "tst_MacTableConversion.moc"
