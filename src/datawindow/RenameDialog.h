#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class WindowBase;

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

// The Rename command of data, plot and layout windows: an empty newName
// asks for one with RenameDialog (run by SmallDialogRunner). A renamed
// window is marked modified and forgets its file, so its next Save asks
// where to save.
void renameWindow(WindowBase &window, const QString &newName);
