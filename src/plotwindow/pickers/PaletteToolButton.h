#pragma once

#include <QRect>
#include <QSize>
#include <QToolButton>

class QMenu;
class QWidgetAction;

// The base of the small tools of the plot tool palette and the layout
// background dialog: a button of a fixed size that paints itself (no frame)
// and drops its pop-ups down to its right, level with its top.
class PaletteToolButton : public QToolButton
{
    Q_OBJECT
public:
    ~PaletteToolButton() override;

    QSize sizeHint() const override { return m_toolRect.size(); }
    // The tool's own rectangle from (0, 0); the parts lie inside it.
    QRect toolRect() const { return m_toolRect; }
    // Where the pop-ups open, in the tool's coordinates: 3 pixels right of
    // the tool rectangle.
    QPoint popupPoint() const { return QPoint(m_toolRect.width() + 3, 0); }

protected:
    PaletteToolButton(const QSize &size, QWidget *parent);

    // Runs the pop-up the action carries at the pop-up point and deletes the
    // action; the tool may be gone when it returns.
    void runPopup(QWidgetAction *action);
    // The same for a menu of the tool's own.
    void runMenu(QMenu &menu);

private:
    QRect m_toolRect;
};
