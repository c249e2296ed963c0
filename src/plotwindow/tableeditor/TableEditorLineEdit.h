#pragma once

#include <QTextEdit>

// The table editor's in-place cell editor: plain multi-line text in which
// Return types a line feed and the escape codes show as they are typed.
class TableEditorLineEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit TableEditorLineEdit(QWidget *parent = nullptr);
    ~TableEditorLineEdit() override;

protected:
    void focusInEvent(QFocusEvent *event) override;
};
