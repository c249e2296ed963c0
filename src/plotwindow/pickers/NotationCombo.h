#pragma once

#include "plotwindow/pickers/StyleComboBox.h"

#include <QString>
#include <QVector>

// Chooses a number notation: the current index is the notation's position
// in the names the owner appends, each a rich-text label shown as such.
class NotationCombo : public StyleComboBox
{
    Q_OBJECT
public:
    explicit NotationCombo(QWidget *parent = nullptr);
    ~NotationCombo() override;

    const QVector<QString> &notationNames() const { return m_names; }
    // Appends a name and an item for it.
    void appendNotation(const QString &name);

    void showPopup() override;

public slots:
    void receiveSelectionChanged(int value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Handed to the pop-up by pointer: it must outlive every pop-up.
    QVector<QString> m_names;
};
