#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

// A new name for a window. Accepting with a text replaces the caller's
// name; an empty field leaves it, though the dialog is still accepted.
class RenameDialog : public QDialog
{
    Q_OBJECT
public:
    RenameDialog(QString &name, QWidget *parent = nullptr);
    void accept() override;

    QLineEdit *lineEdit() const { return m_edit; }

private:
    QString &m_name;
    QLineEdit *m_edit = nullptr;
};
