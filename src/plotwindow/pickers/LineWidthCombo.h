#pragma once

#include "plotwindow/pickers/StyleComboBox.h"

#include <QStringList>

// Chooses a line width 0-9 (hairline, 0.5 to 5.0 points): the current
// index is the width, shown as a sample line beside its label.
class LineWidthCombo : public StyleComboBox
{
    Q_OBJECT
public:
    static constexpr int WidthCount = 10;

    explicit LineWidthCombo(QWidget *parent = nullptr);
    ~LineWidthCombo() override;

    QSize sizeHint() const override;
    void showPopup() override;

public slots:
    void receiveSelectionChanged(int value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_labels;
};
