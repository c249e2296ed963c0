#pragma once

#include "plotwindow/pickers/StyleComboBox.h"

#include <QString>

// Chooses a plot fill pattern 0-23 (-1 none): a swatch of the pattern, or
// "None" for 22 and "Line" for 23. The show flag gates only the pop-up's
// mark; item i is pattern i, so a keyboard or wheel change picks it too.
class VariablePatternCombo : public StyleComboBox
{
    Q_OBJECT
public:
    static constexpr int PatternCount = 24;

    explicit VariablePatternCombo(QWidget *parent = nullptr);
    ~VariablePatternCombo() override;

    int patternValue() const { return m_pattern; }
    bool showValue() const { return m_show; }
    void setPatternValue(int pattern, bool show);

    QSize sizeHint() const override;
    void showPopup() override;

public slots:
    void receiveSelectionChanged(int value);
    void receiveCurrentIndexChanged(int value);

signals:
    void currentPatternChanged(int value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void takePattern(int pattern);

    QString m_title;
    QString m_noneText;
    QString m_lineText;
    bool m_show = false;
    int m_pattern = -1;
};
