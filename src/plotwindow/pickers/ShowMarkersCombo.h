#pragma once

#include "plotwindow/pickers/StyleComboBox.h"

#include <QStringList>

class QAction;

// Chooses which data markers a line shows: the items and their types are
//   0 "None" 0, 1 "All" 2, 2 "Fixed #" 1 (a count), 3 "% of Data" 3 (a
//   percentage in hundredths), 4 "Every Nth" 4 (the step).
// The current item carries its number in its text. Only the menu changes
// the item: a keyboard or wheel change is undone.
class ShowMarkersCombo : public StyleComboBox
{
    Q_OBJECT
public:
    explicit ShowMarkersCombo(QWidget *parent = nullptr);
    ~ShowMarkersCombo() override;

    // The item of a type, -1 for any other; and back.
    static int indexForType(int type);
    static int typeForIndex(int index);

    int currentItem() const { return m_index; }
    int number() const { return m_number; }
    bool numbersLocked() const { return m_numbersLocked; }
    // Emits none of the combo's signals; show has no effect here.
    void setShowValue(int type, int number, bool show, bool numbersLocked);

    void showPopup() override;

public slots:
    void doNoneSelected();
    void doAllSelected();
    // A count of the menu, or -1 for the count dialog.
    void doFixedTriggered(QAction *action);
    void doPctTriggered(QAction *action);
    void doNthTriggered(QAction *action);
    void receiveCurrentIndexChanged(int value);

signals:
    void typeValueChanged(int value);
    void numValueChanged(int value);

private:
    void retitle();
    void choose(int item);
    void chooseWithNumber(int item, int number);
    // The percentage of a number in hundredths, in the program's decimal
    // point.
    static QString percentText(int number);

    QStringList m_names;
    int m_index = -1;
    int m_number = -1;
    bool m_numbersLocked = false;
};
