#pragma once

#include <QDialog>

class QSpinBox;

// How many rows Add Rows appends; opens with the count of its last use and
// stores the accepted count in appSettings().rowsToAdd (100..999900).
class AddRows : public QDialog
{
    Q_OBJECT
public:
    explicit AddRows(QWidget *parent = nullptr);
    void accept() override;

    QSpinBox *spinBox() const { return m_spin; }

private:
    QSpinBox *m_spin = nullptr;
};
