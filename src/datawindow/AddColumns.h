#pragma once

#include <QDialog>

class QSpinBox;

// How many columns Append Columns adds; stores the accepted count in
// appSettings().columnsToAdd, held to 1..999 (the box itself goes to 1000).
class AddColumns : public QDialog
{
    Q_OBJECT
public:
    explicit AddColumns(QWidget *parent = nullptr);
    void accept() override;

    QSpinBox *spinBox() const { return m_spin; }

private:
    QSpinBox *m_spin = nullptr;
};
