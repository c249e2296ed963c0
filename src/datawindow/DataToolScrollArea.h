#pragma once

#include <QPoint>
#include <QScrollArea>

#include <functional>

class QMenu;

// The horizontally scrolling strip that holds a data window's tool
// buttons. It is as high as the buttons, and grows by the height of its
// scroll bar while the buttons do not fit across. Its context menu offers
// the same commands as the buttons, through the application's actions.
class DataToolScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit DataToolScrollArea(QWidget *parent = nullptr);
    ~DataToolScrollArea() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // -1 until the scroll bar has first reported its range; then 1 while
    // the buttons do not fit, 0 while they do.
    int scrollState() const { return m_scrollState; }

    // The context menu as doContextMenu shows it, as a child of the area.
    QMenu *buildContextMenu();

    // Runs a context menu at a global position. The program runs it modally;
    // tests put a function of their own in its place (an empty one brings
    // back the modal run).
    using MenuRunner = std::function<void(QMenu *menu, const QPoint &globalPos)>;
    static void setMenuRunner(MenuRunner runner);

public slots:
    void hScrollRangeChanged(int min, int max);
    void doContextMenu(const QPoint &pos);

private:
    int m_scrollState = -1;
};
