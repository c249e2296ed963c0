#pragma once

#include <QComboBox>

#include <functional>

class QMenu;

// A combo box of the plot script form that shows one fixed item and opens
// a menu in place of its drop-down list, at its bottom-left corner one
// pixel left and down. Each kind builds its menu afresh at every opening.
class ScriptMenuCombo : public QComboBox
{
    Q_OBJECT
public:
    ScriptMenuCombo(const QString &text, QWidget *parent = nullptr);

    // The menu the combo opens now; null when it opens none. The caller
    // owns it.
    virtual QMenu *buildMenu() = 0;

    void showPopup() override;

    // Runs the menu at a global position; the default runs it modally.
    // Tests put in a runner that does not block; an empty one restores
    // the default.
    using MenuRunner = std::function<void(QMenu *menu, const QPoint &globalPos)>;
    static void setMenuRunner(MenuRunner runner);
};
