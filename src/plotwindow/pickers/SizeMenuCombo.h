#pragma once

#include "plotwindow/pickers/StyleComboBox.h"

#include "core/StyleChoices.h"

#include <QVector>

class QAction;

// What the font-size and marker-size combos share: one item per listed
// size and one extra item, which shows the current size when it is not
// listed and the application's remembered custom size otherwise. The menu
// offers the same and an entry that asks for a custom size.
class SizeMenuCombo : public StyleComboBox
{
    Q_OBJECT
public:
    ~SizeMenuCombo() override;

    int currentSize() const { return m_size; }

    void showPopup() override;

public slots:
    // A size of the menu, or -1 for the custom size dialog; the size is set
    // and announced, also when the dialog is cancelled (then unchanged).
    void receiveMenuTriggered(QAction *action);

protected:
    SizeMenuCombo(const QVector<StyleChoice> &sizes, QWidget *parent);

    // Rebuilds the items and selects the size; -1 selects nothing.
    void setSize(int size);

    virtual int rememberedCustomSize() const = 0;
    virtual void fillMenu(QMenu *menu) const = 0;
    // Runs the custom size dialog; true with the size when accepted.
    virtual bool askForCustomSize(int &size) = 0;
    virtual void announceSize(int size) = 0;

private:
    QVector<StyleChoice> m_sizes;
    int m_size = -1;
};
