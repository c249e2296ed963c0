#include "datawindow/ColumnHeaderProxyStyle.h"
#include "datawindow/TableEditorProxyStyle.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QStandardItemModel>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QtTest>

namespace {

const QRgb Gray = QColor(Qt::lightGray).rgb();

QStyleOptionHeader headerOption(const QRect &rect)
{
    QStyleOptionHeader option;
    option.rect = rect;
    option.palette = QApplication::palette();
    option.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Horizontal;
    option.orientation = Qt::Horizontal;
    option.text = QStringLiteral("Mean");
    option.section = 0;
    option.position = QStyleOptionHeader::Middle;
    return option;
}

// One element drawn by the style over white.
QImage drawn(const QStyle &style, QStyle::ControlElement element, const QStyleOption &option,
             const QSize &size = QSize(120, 32))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    style.drawControl(element, &option, &painter, nullptr);
    painter.end();
    return image;
}

// A header of three sections of 80 pixels drawn through the style.
QImage header(QStyle *style)
{
    QStandardItemModel model(2, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("err")});
    QHeaderView view(Qt::Horizontal);
    view.setModel(&model);
    view.setStyle(style);
    view.setMinimumSectionSize(10);
    view.setDefaultSectionSize(80);
    view.setStretchLastSection(false);
    view.resize(300, 26);
    return view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The pixels where the two pictures differ.
QVector<QPoint> differences(const QImage &a, const QImage &b)
{
    QVector<QPoint> points;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                points << QPoint(x, y);
    return points;
}

} // namespace

// The two header styles of the program's table dialogs, checked on their
// pictures against the application style they draw over.
class HeaderStylesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void columnHeaderAddsABottomRule_data();
    void columnHeaderAddsABottomRule();
    void otherControlsAreUnchanged();
    void tableEditorSectionOnGrayBase();
    void tableEditorHeaderSeparatesSections();
    void columnHeaderViewHasOneRuleAcross();
};

void HeaderStylesTest::initTestCase()
{
    // A fixed style, so that the pictures do not depend on the desktop.
    QApplication::setStyle(QStringLiteral("Fusion"));
}

void HeaderStylesTest::columnHeaderAddsABottomRule_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::newRow("at the origin") << QRect(0, 0, 100, 24);
    QTest::newRow("inside the image") << QRect(7, 3, 60, 20);
}

void HeaderStylesTest::columnHeaderAddsABottomRule()
{
    QFETCH(QRect, rect);
    QProxyStyle plain;
    ColumnHeaderProxyStyle style;
    const QStyleOptionHeader option = headerOption(rect);
    const QImage base = drawn(plain, QStyle::CE_HeaderSection, option);
    const QImage ruled = drawn(style, QStyle::CE_HeaderSection, option);

    // Every pixel of the bottom row is light gray; nothing else changed.
    for (int x = rect.left(); x <= rect.right(); ++x)
        QCOMPARE(ruled.pixel(x, rect.bottom()), Gray);
    for (const QPoint &p : differences(base, ruled))
        QCOMPARE(p.y(), rect.bottom());
    // The base picture is not already gray there, so the line was drawn.
    QVERIFY(!differences(base, ruled).isEmpty());

    // The painter comes back as it was given.
    QImage image(120, 32, QImage::Format_ARGB32);
    QPainter painter(&image);
    const QPen pen(Qt::red, 3);
    painter.setPen(pen);
    style.drawControl(QStyle::CE_HeaderSection, &option, &painter, nullptr);
    QCOMPARE(painter.pen(), pen);
}

void HeaderStylesTest::otherControlsAreUnchanged()
{
    QProxyStyle plain;
    ColumnHeaderProxyStyle column;
    TableEditorProxyStyle editor;
    QStyleOptionButton button;
    button.rect = QRect(2, 2, 90, 26);
    button.palette = QApplication::palette();
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    button.text = QStringLiteral("OK");
    const QImage base = drawn(plain, QStyle::CE_PushButton, button);
    QCOMPARE(drawn(column, QStyle::CE_PushButton, button), base);
    QCOMPARE(drawn(editor, QStyle::CE_PushButton, button), base);

    // The label of a header section is the base style's too.
    const QStyleOptionHeader label = headerOption(QRect(0, 0, 100, 24));
    QCOMPARE(drawn(column, QStyle::CE_HeaderLabel, label), drawn(plain, QStyle::CE_HeaderLabel, label));
    QCOMPARE(drawn(editor, QStyle::CE_HeaderLabel, label), drawn(plain, QStyle::CE_HeaderLabel, label));
}

void HeaderStylesTest::tableEditorSectionOnGrayBase()
{
    QProxyStyle plain;
    TableEditorProxyStyle style;
    const QRect rect(4, 2, 100, 24);
    const QStyleOptionHeader option = headerOption(rect);
    QStyleOptionHeader grayBase = option;
    grayBase.palette.setBrush(QPalette::All, QPalette::Base, QBrush(Qt::lightGray));
    const QImage base = drawn(plain, QStyle::CE_HeaderSection, grayBase);
    const QImage drawnByStyle = drawn(style, QStyle::CE_HeaderSection, option);

    for (int x = rect.left(); x <= rect.right(); ++x)
        QCOMPARE(drawnByStyle.pixel(x, rect.bottom()), Gray);
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        QCOMPARE(drawnByStyle.pixel(rect.right(), y), Gray);
    // Apart from the two rules the section is the base style's on a gray
    // Base.
    for (const QPoint &p : differences(base, drawnByStyle))
        QVERIFY2(p.y() == rect.bottom() || p.x() == rect.right(), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
}

void HeaderStylesTest::tableEditorHeaderSeparatesSections()
{
    TableEditorProxyStyle style;
    const QImage image = header(&style);
    QCOMPARE(image.size(), QSize(300, 26));
    const int bottom = image.height() - 1;
    // Each of the three sections ends in a light-gray right edge, and all
    // sit on one light-gray rule.
    for (int edge : {79, 159, 239}) {
        for (int y = 0; y <= bottom; ++y)
            QCOMPARE(image.pixel(edge, y), Gray);
    }
    for (int x = 0; x < 240; ++x)
        QCOMPARE(image.pixel(x, bottom), Gray);
}

void HeaderStylesTest::columnHeaderViewHasOneRuleAcross()
{
    QProxyStyle plain;
    ColumnHeaderProxyStyle style;
    const QImage base = header(&plain);
    const QImage ruled = header(&style);
    const int bottom = ruled.height() - 1;
    for (int x = 0; x < 240; ++x)
        QCOMPARE(ruled.pixel(x, bottom), Gray);
    for (const QPoint &p : differences(base, ruled))
        QCOMPARE(p.y(), bottom);
}

QTEST_MAIN(HeaderStylesTest)
#include "tst_HeaderStyles.moc"
