#pragma once

#include <QDialog>

class editor_area;
class QString;

// A modal plain-text editor over a text the caller owns: the macro library
// text, the application's note text. It edits a copy and writes it back
// only when the user accepts. The caller's text must outlive the dialog.
class LibraryDialog : public QDialog
{
    Q_OBJECT
public:
    // An empty title keeps the dialog's own, "Edit Library".
    LibraryDialog(QString *text, const QString &title, QWidget *parent = nullptr);
    ~LibraryDialog() override;

    editor_area *editor() const { return m_editor; }

public slots:
    void accept() override;

private:
    QString *m_text;
    editor_area *m_editor = nullptr;
};
