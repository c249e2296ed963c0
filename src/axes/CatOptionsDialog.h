#pragma once

#include <QDialog>

class QButtonGroup;

// The "Duplicate Category Names" dialog: one choice of how the values of
// category names that occur more than once are combined.
class CatOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CatOptionsDialog(int choice, QWidget *parent = nullptr);
    int choice() const;

    // The choices in mode order.
    static QStringList choiceTexts();

private:
    QButtonGroup *m_group;
};
