#pragma once

#include <QComboBox>

class QMenu;
class QWidgetAction;

// The common shape of the style combo boxes: a QComboBox that paints its
// value into the edit field itself and drops down a style pop-up or a menu
// of its own instead of Qt's list. Pop-ups and menus open at the combo's
// bottom-left corner, one pixel left and one down, run modally through
// StylePopupMenu (which tests replace) and are gone when showPopup returns.
class StyleComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit StyleComboBox(QWidget *parent = nullptr);
    ~StyleComboBox() override;

    // Where the value is painted: the style's edit field less 5 pixels at
    // the left and at the right.
    QRect valueField() const;
    // The screen point the pop-ups and menus open at.
    QPoint popupPoint() const;

protected:
    // Fills the combo with placeholder items of the text, so that QComboBox
    // has an index range and paints an empty field.
    void addPlaceholders(int count, const QString &text);
    // Runs the action (made with this combo as its parent and connected)
    // alone in a menu, deletes it, then closes the combo's popup state.
    void runPopup(QWidgetAction *action);
    // Runs the menu, deletes it, then closes the combo's popup state.
    void runMenu(QMenu *menu);
};
