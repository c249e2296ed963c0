/*
 * Checks the small buttons around the grid: the one that expands the column header, the two that
 * split the view and the home button. They report clicks through signals and leave the work to the
 * receiver; the expand button does not even change its own state until setHeaderButtonValue()
 * tells it to. Pictures are compared by content against the numbered application icons or the home
 * pixmaps. The tests for layout and focus need a window on the screen, so they wait until it is
 * exposed or active.
 */
#include "core/AppServices.h"
#include "data/HSplitButton.h"
#include "data/HeaderExpandButton.h"
#include "data/HomeButton.h"
#include "data/VSplitButton.h"
#include "support/CoreTestMain.h"

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <memory>

namespace {

// The icon's picture at its natural size, to compare pictures by content.
QImage picture(const QIcon &icon, const QSize &size)
{
    // Images of different formats compare as unequal in Qt even when they look the same, hence the
    // conversion to one format.
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestGridButtons : public QObject
{
    Q_OBJECT

private slots:
    void expandButtonAsksAndFollowsTheGrid();
    void expandButtonIgnoresItsOwnState();
    void splitButtons_data();
    void splitButtons();
    void homeButtonPictures();
    void homeButtonOutlivesItsLabel();
};

void TestGridButtons::expandButtonAsksAndFollowsTheGrid()
{
    HeaderExpandButton button;
    QCOMPARE(button.sizeHint(), QSize(15, 28));
    QCOMPARE(button.minimumSizeHint(), QSize(15, 28));
    QCOMPARE(button.iconSize(), QSize(15, 28));
    QCOMPARE(button.toolTip(), QStringLiteral("Expand/Collapse Column Header"));
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    QCOMPARE(picture(button.icon(), QSize(15, 28)), picture(appIcon(32), QSize(15, 28)));

    QSignalSpy asked(&button, &HeaderExpandButton::headerExpandButtonToggled);
    // Without an answer from the grid every click asks for the same state.
    button.click();
    button.click();
    QCOMPARE(asked.count(), 2);
    QCOMPARE(asked.at(0).at(0).toBool(), true);
    QCOMPARE(asked.at(1).at(0).toBool(), true);
    // The clicks alone have not changed the state; that takes the call below, which plays the
    // grid's part.
    QVERIFY(!button.isExpanded());

    button.setHeaderButtonValue(true);
    QVERIFY(button.isExpanded());
    QCOMPARE(button.sizeHint(), QSize(15, 46));
    QCOMPARE(button.minimumSizeHint(), QSize(15, 46));
    QCOMPARE(button.iconSize(), QSize(15, 46));
    QCOMPARE(picture(button.icon(), QSize(15, 46)), picture(appIcon(35), QSize(15, 46)));
    // Now that the button is expanded, the same click asks for the opposite, false.
    button.click();
    QCOMPARE(asked.at(2).at(0).toBool(), false);

    button.setHeaderButtonValue(false);
    QCOMPARE(button.sizeHint(), QSize(15, 28));
    QCOMPARE(picture(button.icon(), QSize(15, 28)), picture(appIcon(32), QSize(15, 28)));
}

void TestGridButtons::expandButtonIgnoresItsOwnState()
{
    // The button sits in a layout because a changed size hint then reaches the window as a
    // LayoutRequest event, which the test can watch for.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *button = new HeaderExpandButton;
    layout->addWidget(button);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    button->setHeaderButtonValue(true);
    // The cache key changes when another icon is set, so an equal key later shows that the picture
    // was not replaced. Inside this function the name hides the picture() helper.
    const qint64 picture = button->icon().cacheKey();
    // Delivers the request left over from the first change; otherwise the filter below would see
    // it and blame the repeated call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The same value again touches neither the picture nor the layout.
    QSignalSpy asked(button, &HeaderExpandButton::headerExpandButtonToggled);
    bool relayout = false;
    struct Watch : QObject
    {
        bool *flag;
        explicit Watch(bool *f) : flag(f) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::LayoutRequest)
                *flag = true;
            // The event is only observed and goes on to the window, so the layout still does its
            // work.
            return false;
        }
    } watch(&relayout);
    window.installEventFilter(&watch);
    button->setHeaderButtonValue(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(button->icon().cacheKey(), picture);
    QVERIFY(!relayout);
    // The counter-check: a real change does request a layout, so the filter is able to see one.
    button->setHeaderButtonValue(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVERIFY(relayout);
    // Setting the value emits nothing, so a grid can call it in answer to the signal without
    // starting a loop.
    QCOMPARE(asked.count(), 0);
}

void TestGridButtons::splitButtons_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("iconNumber");

    QTest::newRow("left and right") << true << QSize(11, 15) << 45;
    QTest::newRow("top and bottom") << false << QSize(15, 11) << 44;
}

void TestGridButtons::splitButtons()
{
    QFETCH(bool, horizontal);
    QFETCH(QSize, size);
    QFETCH(int, iconNumber);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *other = new QLineEdit;
    QToolButton *button = nullptr;
    // The signal belongs to the concrete class, so the spy is made inside each branch, where that
    // type is known. The pointer is needed because a QSignalSpy cannot be copied.
    std::unique_ptr<QSignalSpy> clicked;
    if (horizontal) {
        auto *b = new HSplitButton;
        clicked = std::make_unique<QSignalSpy>(b, &HSplitButton::horizSplitButtonClicked);
        button = b;
    } else {
        auto *b = new VSplitButton;
        clicked = std::make_unique<QSignalSpy>(b, &VSplitButton::vertSplitButtonClicked);
        button = b;
    }
    layout->addWidget(other);
    layout->addWidget(button);
    window.show();
    window.activateWindow();
    // A widget receives the keyboard focus only in an active window, so the line edit can be
    // focused just after this.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());

    QCOMPARE(button->sizeHint(), size);
    QCOMPARE(button->minimumSizeHint(), size);
    QCOMPARE(button->toolTip(), QStringLiteral("Split Views"));
    QCOMPARE(button->styleSheet(), QStringLiteral("QToolButton {border: 0;}"));
    QCOMPARE(picture(button->icon(), size), picture(appIcon(iconNumber), size));
    // A click splits without taking the focus from the cells.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked->count(), 1);
    QVERIFY(other->hasFocus());
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
}

void TestGridButtons::homeButtonPictures()
{
    QCOMPARE(HomeButton::homePixmap(false).size(), QSize(48, 28));
    QCOMPARE(HomeButton::homePixmap(true).size(), QSize(48, 28));
    QVERIFY(HomeButton::homePixmap(true).toImage() != HomeButton::homePixmap(false).toImage());

    // Driven by a button as the pane drives it by QTableView's corner button.
    QPushButton corner;
    QLabel label;
    HomeButton home;
    home.setHomeLabel(&label);
    connect(&corner, &QPushButton::pressed, &home, &HomeButton::setHomeButtonPressed);
    connect(&corner, &QPushButton::released, &home, &HomeButton::setHomeButtonNormal);
    QSignalSpy goHome(&home, &HomeButton::HomeButtonPressed);

    // The button is never shown and so gets its size by hand; the mouse events below go to its
    // centre.
    corner.resize(48, 28);
    QTest::mousePress(&corner, Qt::LeftButton);
    QCOMPARE(label.pixmap(Qt::ReturnByValue).toImage(), HomeButton::homePixmap(true).toImage());
    // The press changes the picture and nothing else; the request to go home comes with the
    // release.
    QCOMPARE(goHome.count(), 0);
    QTest::mouseRelease(&corner, Qt::LeftButton);
    QCOMPARE(label.pixmap(Qt::ReturnByValue).toImage(), HomeButton::homePixmap(false).toImage());
    QCOMPARE(goHome.count(), 1);
}

void TestGridButtons::homeButtonOutlivesItsLabel()
{
    HomeButton home;
    // No label has been set yet: both calls must cope with that and the signal must still come.
    QSignalSpy goHome(&home, &HomeButton::HomeButtonPressed);
    home.setHomeButtonPressed();
    home.setHomeButtonNormal();
    QCOMPARE(goHome.count(), 1);

    auto *label = new QLabel;
    home.setHomeLabel(label);
    delete label;
    // The button does not own its label and must notice the deletion, or the calls below would use
    // a dangling pointer.
    QVERIFY(!home.label());
    home.setHomeButtonPressed();
    home.setHomeButtonNormal();
    QCOMPARE(goHome.count(), 2);
}

ZP_CORE_TEST_MAIN(TestGridButtons)
#include "tst_GridButtons.moc"
