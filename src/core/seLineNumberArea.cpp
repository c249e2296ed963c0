/*
 * Forwards the margin's width and painting to its simple_editor, which is also the parent that
 * deletes it.
 */
#include "core/seLineNumberArea.h"

#include "core/simple_editor.h"

seLineNumberArea::seLineNumberArea(simple_editor *editor)
    : QWidget(editor)
    , m_editor(editor)
{
}

QSize seLineNumberArea::sizeHint() const
{
    return QSize(m_editor->lineNumberAreaWidth(), 0);
}

void seLineNumberArea::paintEvent(QPaintEvent *event)
{
    m_editor->paintLineNumbers(event);
}
