#pragma once

#include "plotwindow/pickers/StyleComboBox.h"

#include <QString>

// The line-style code of a combo position: 0-7 keep their number, 8 is 9,
// 9 is 10 and 10 is 8 ("None" sits last). Positions outside 0-10 come back
// unchanged.
int lineStyleFromComboIndex(int position);

// Chooses a line style: the current position stands for a code (above),
// shown as a sample line or "None".
class LineStyleCombo : public StyleComboBox
{
    Q_OBJECT
public:
    explicit LineStyleCombo(QWidget *parent = nullptr);
    ~LineStyleCombo() override;

    QSize sizeHint() const override;
    void showPopup() override;

public slots:
    // Selects the position of a line-style code.
    void receiveSelectionChanged(int value);
    // The combo's own index change, announced as a code.
    void receiveCurrentIndexChanged(int value);

signals:
    void currentStyleChanged(int value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_noneText;
};
