#pragma once

#include <QColor>
#include <QVector>
#include <QWidget>

// The editable grid of the palette editor: the 64 user colours (entries
// 8-71) in 8 columns and 8 rows of 24-pixel cells. A press selects a cell;
// dragging to another cell and letting go copies the selected colour there;
// a double-click on the selected cell edits its colour in the standard
// colour dialog. The owner reads the edited list back when its dialog is
// accepted; the widget has no signals.
class ColorPaletteWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int FirstEntry = 8;
    static constexpr int LastEntry = 71;
    static constexpr int Columns = 8;
    static constexpr int CellSize = 24;

    explicit ColorPaletteWidget(QWidget *parent = nullptr);
    ~ColorPaletteWidget() override;

    QSize sizeHint() const override;

    // Replaces the edited list (normally 72 entries); no repaint.
    void setColors(const QVector<QColor> &colors);
    const QVector<QColor> &colors() const { return m_colors; }

    int selectedCell() const { return m_selected; }
    int targetCell() const { return m_target; }
    // The palette entry whose cell holds the point, or -1.
    static int entryAt(const QPoint &point);
    // The cell of entry 8-71; an empty rectangle for any other entry.
    static QRect cellRect(int entry);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool inList(int entry) const { return entry >= 0 && entry < m_colors.size(); }

    QVector<QColor> m_colors;
    int m_target = -1;
    int m_selected = -1;
};
