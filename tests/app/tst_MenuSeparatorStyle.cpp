/*
 * Checks that a style built on Fusion leaves a visible mark for a separator at every tested row
 * and screen scale, and that it sizes other menu items as Fusion does. A helper renders a single
 * separator into a white image, scaled and clipped, and looks for a pixel that changed. The
 * data-driven test asks it for rows 0 to 99 at five scales; the size test compares the style with
 * a separate Fusion instance.
 */
#include "app/MenuSeparatorStyle.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QtTest>

#include <memory>

// Menu separators drawn the way a menu draws its rows: each clipped to its
// own rectangle, under the scale of a screen whose resolution is not a
// multiple of 96 dpi.
class MenuSeparatorStyleTest : public QObject
{
    Q_OBJECT
private slots:
    void separatorLineSurvivesEveryPosition_data();
    void separatorLineSurvivesEveryPosition();
    void otherRowsKeepTheirSize();

private:
    // True when the separator at logical row y leaves a mark.
    static bool separatorVisible(QStyle *style, qreal scale, int y);
};

bool MenuSeparatorStyleTest::separatorVisible(QStyle *style, qreal scale, int y)
{
    QMenu menu;
    QStyleOptionMenuItem option;
    option.initFrom(&menu);
    option.menuItemType = QStyleOptionMenuItem::Separator;
    option.state = QStyle::State_Enabled;
    // The height comes from the style under test, so the clip below is as tall as the row a menu
    // would give this separator.
    const int height = style->sizeFromContents(QStyle::CT_MenuItem, &option, QSize(100, 0), &menu).height();
    option.rect = QRect(0, y, 100, height);

    QImage image(int(120 * scale) + 2, int((y + height + 4) * scale) + 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    // Set after scale(), so the clip is in logical units and can start between pixels: at 1.25,
    // row 1 starts at 1.25 pixels.
    painter.setClipRect(option.rect);
    style->drawControl(QStyle::CE_MenuItem, &option, &painter, &menu);
    painter.end();
    for (int row = 0; row < image.height(); ++row) {
        for (int col = 0; col < image.width(); ++col) {
            if (image.pixel(col, row) != qRgb(255, 255, 255))
                return true;
        }
    }
    return false;
}

void MenuSeparatorStyleTest::separatorLineSurvivesEveryPosition_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("100 dpi") << 100.0 / 96.0;
    QTest::newRow("120 dpi") << 1.25;
    QTest::newRow("144 dpi") << 1.5;
    QTest::newRow("168 dpi") << 1.75;
    QTest::newRow("96 dpi") << 1.0;
}

void MenuSeparatorStyleTest::separatorLineSurvivesEveryPosition()
{
    QFETCH(qreal, scale);
    auto style = std::make_unique<MenuSeparatorStyle>(QStyleFactory::create(QStringLiteral("Fusion")));
    QStringList lost;
    // A hundred rows meet every rounding case: at 1.25 the fraction repeats after 4 rows, at
    // 100/96 after 24. Lost rows are collected so that the message names them all.
    for (int y = 0; y < 100; ++y) {
        if (!separatorVisible(style.get(), scale, y))
            lost << QString::number(y);
    }
    QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("no line at rows ") + lost.join(QLatin1Char(' '))));
}

void MenuSeparatorStyleTest::otherRowsKeepTheirSize()
{
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    MenuSeparatorStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    QMenu menu;
    QStyleOptionMenuItem option;
    option.initFrom(&menu);
    for (auto type : {QStyleOptionMenuItem::Normal, QStyleOptionMenuItem::SubMenu}) {
        option.menuItemType = type;
        option.text = QStringLiteral("Save Data As...");
        const QSize size(120, menu.fontMetrics().height());
        QCOMPARE(style.sizeFromContents(QStyle::CT_MenuItem, &option, size, &menu),
                 fusion->sizeFromContents(QStyle::CT_MenuItem, &option, size, &menu));
    }
    // A section heading is left as the base style makes it.
    option.menuItemType = QStyleOptionMenuItem::Separator;
    // The text is what makes this separator a heading; separatorVisible() leaves it empty.
    option.text = QStringLiteral("Section");
    const QSize size(120, 2);
    QCOMPARE(style.sizeFromContents(QStyle::CT_MenuItem, &option, size, &menu),
             fusion->sizeFromContents(QStyle::CT_MenuItem, &option, size, &menu));
}

QTEST_MAIN(MenuSeparatorStyleTest)
#include "tst_MenuSeparatorStyle.moc"
