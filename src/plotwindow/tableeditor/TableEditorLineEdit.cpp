/*
 * Sets up a text edit that pastes rich text as plain and leaves focus to QTextEdit.
 */
#include "plotwindow/tableeditor/TableEditorLineEdit.h"

TableEditorLineEdit::TableEditorLineEdit(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
}

TableEditorLineEdit::~TableEditorLineEdit() = default;

void TableEditorLineEdit::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
}
