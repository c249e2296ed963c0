#pragma once

#include <QDialog>

#include <array>

class QButtonGroup;
class QDialogButtonBox;
class QLabel;
class QRadioButton;

// The "Duplicate Category Names" dialog: how the values of category names
// that occur more than once are combined, one of seven codes in the order
// of CategoryData::DuplicateMode, carried in and out by the caller's int.
//
// Opening on a code below 0 (no choice made yet) writes 0 into the int at
// once and selects the first choice; a code above 6 selects none. OK writes
// the code of the selected choice, 6 when none is; Cancel leaves the int as
// it stands then. The size and place of the last accepted one come back for
// the rest of the run.
class CatOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ChoiceCount = 7;

    CatOptionsDialog(int *code, QWidget *parent = nullptr);

    // The radio button of a code; null outside 0-6.
    QRadioButton *button(int code) const;

public slots:
    void accept() override;

private:
    void setupUi();

    int *m_code;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    std::array<QRadioButton *, ChoiceCount> m_buttons{};
    QButtonGroup *m_categoryGroup = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
