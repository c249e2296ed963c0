#pragma once

#include <QDialog>

class QCheckBox;
class QRadioButton;

// The three settings "Ruler & Grids" edits.
struct RulerAndGridSettings
{
    bool displayRulers = false;
    bool displayGrids = false;
    bool metric = false;
};

// "Ruler & Grids": whether the plot shows its rulers and grids, and the
// application's unit. Works on a copy and writes it back on OK.
class RulerAndGridDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RulerAndGridDialog(RulerAndGridSettings *settings, QWidget *parent = nullptr);
    ~RulerAndGridDialog() override;

public slots:
    void accept() override;

private:
    RulerAndGridSettings *m_record;
    QCheckBox *m_rulers = nullptr;
    QCheckBox *m_grids = nullptr;
    QRadioButton *m_inches = nullptr;
    QRadioButton *m_centimeters = nullptr;
};
