#pragma once

#include <QDialog>

class editor_area;
class QString;

// A modal plain-text editor over a text the caller owns: the macro library
// text, the application's note text. It edits a copy and writes it back,
// with LF line ends, only when the user accepts; Cancel and Escape leave
// the caller's text alone even after a file was loaded into the editor.
// The caller's text must outlive the dialog. The dialog opens where the
// last accepted one stood in this run.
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString *m_text;
    editor_area *m_editor = nullptr;
};
