#pragma once

#include "plotwindow/pickers/PopupGrid.h"

#include <QFont>
#include <QSize>
#include <QString>
#include <QWidget>

class QPainter;

// The base of the style pop-ups: a custom-painted grid or list of cells
// that lives in a QMenu through its action. The pointer hovers the cells,
// the arrow keys walk them, and a release, Space, Return or Enter sends the
// chosen cell's value. Mouse and key events the pop-up does not consume
// stay unaccepted, so the menu that holds it triggers its one entry and
// closes.
class StylePopupWidget : public QWidget
{
    Q_OBJECT
public:
    // How the current and the hovered cell are shown.
    enum class MarkManner {
        List,   // dotted frame on the current row, highlight fill on the hovered one
        Icon,   // highlight fill under the icon, black outline
        Grid    // white and black double frame over the cell
    };

    ~StylePopupWidget() override;

    QSize sizeHint() const override { return m_setup.sizeHint; }

    const QString &title() const { return m_title; }
    // The value the pop-up marks as its current one (-1: none).
    int currentValue() const { return m_current; }
    int hoveredCell() const { return m_hovered; }
    const PopupGrid &grid() const { return m_setup.grid; }
    QRect cellRect(int cell) const { return m_setup.grid.cellRect(cell); }

    // The cell under the point, or -1. A cell other than the hovered one
    // becomes the hovered one and the pop-up repaints at once; -1 leaves the
    // hovered cell as it was.
    int cellAt(const QPoint &point);

signals:
    // The value of the chosen cell (the marker, size and count grid sends
    // its own three signals instead).
    void currentValueChanged(int value);

protected:
    struct Setup
    {
        PopupGrid grid;
        QSize sizeHint;
        MarkManner manner = MarkManner::Grid;
        PopupWalk walk = PopupWalk::None;
        int startCell = 0;          // where a grid walk starts without a cell
        int pointSize = 10;         // the cells' type; the title is bold at this size
        bool boldText = false;      // the cells' texts bold too
        bool ownBackground = false; // erase and outline the whole pop-up
        bool tightFrames = false;   // grid marks 1 and 2 pixels in, not 2/1 and 3
    };

    StylePopupWidget(const QString &title, int currentValue, QWidget *parent);
    // The subclass's constructor hands in its layout once.
    void setup(const Setup &setup);

    // The top of the cell grid: below the title band when there is a title.
    int gridTop() const { return m_title.isEmpty() ? 0 : TitleBand; }
    QFont textFont() const;
    void setHoveredCell(int cell) { m_hovered = cell; }
    void setCurrent(int value) { m_current = value; }

    // Whether the cell is marked as current; the current value as a cell
    // unless a subclass maps it.
    virtual bool isCurrentCell(int cell) const { return cell == m_current; }
    // Where an arrow-key walk starts when no cell is hovered.
    virtual int keyStartValue() const { return m_current; }
    // Sends the chosen cell's value; the cell itself unless overridden.
    virtual void sendCell(int cell) { emit currentValueChanged(cell); }
    // Paints one cell's content (for the grid manner its outline too).
    virtual void paintCell(QPainter &painter, int cell, const QRect &rect) = 0;
    // What lies outside the cells (a label column); nothing by default.
    virtual void paintExtras(QPainter &painter);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // Rows 0-14 hold the title, row 15 its line.
    static constexpr int TitleBand = 15;

private:
    void paintMarks(QPainter &painter, int cell, const QRect &rect, bool before);

    Setup m_setup;
    QString m_title;
    int m_current = -1;
    int m_hovered = -1;
};
