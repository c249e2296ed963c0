#pragma once

#include <QDialog>

class QSpinBox;

// The 0-based cell Go To Cell moves to; stores it in appSettings().goToRow
// (0..999999) and goToColumn (0..999).
class GoToCell : public QDialog
{
    Q_OBJECT
public:
    explicit GoToCell(QWidget *parent = nullptr);
    void accept() override;

    QSpinBox *rowSpinBox() const { return m_row; }
    QSpinBox *columnSpinBox() const { return m_column; }

private:
    QSpinBox *m_row = nullptr;
    QSpinBox *m_column = nullptr;
};
