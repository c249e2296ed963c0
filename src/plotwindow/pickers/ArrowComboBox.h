#pragma once

#include "plotwindow/pickers/StyleComboBox.h"

#include "objects/ArrowHeadSpec.h"

#include <QVector>

// Chooses an arrowhead style 0-10: the current index is the style, shown
// as a sample line with its head; the pop-up is the arrowhead list.
class ArrowComboBox : public StyleComboBox
{
    Q_OBJECT
public:
    explicit ArrowComboBox(QWidget *parent = nullptr);
    ~ArrowComboBox() override;

    // One entry per style, each with its style's default size.
    const QVector<ArrowHeadSpec> &arrowHeads() const { return m_arrowHeads; }

    void showPopup() override;

public slots:
    void receiveSelectionChanged(int value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Handed to the pop-up by pointer: it must outlive every pop-up.
    QVector<ArrowHeadSpec> m_arrowHeads;
};
