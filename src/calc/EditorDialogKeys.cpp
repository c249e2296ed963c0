/*
 * Maps a key press in an editor dialog either to an editor command, run at once, or to an answer
 * telling the dialog to accept or cancel. None means the key was not used here.
 */
#include "calc/EditorDialogKeys.h"

#include "core/editor_area.h"

#include <QKeyEvent>

EditorDialogKey handleEditorDialogKey(editor_area *editor, const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool shift = modifiers & Qt::ShiftModifier;
    // Every case in this branch returns, so Escape or Enter with Ctrl held never closes the
    // dialog. F and G need Shift as well, while O, S and P refuse it.
    if (modifiers & Qt::ControlModifier) {
        switch (event.key()) {
        case Qt::Key_F:
            if (!shift)
                return EditorDialogKey::None;
            editor->doFind(false);
            return EditorDialogKey::Handled;
        case Qt::Key_G:
            if (!shift)
                return EditorDialogKey::None;
            editor->doFindAgain();
            return EditorDialogKey::Handled;
        case Qt::Key_O:
        case Qt::Key_S:
        case Qt::Key_P:
            if (shift)
                return EditorDialogKey::None;
            if (event.key() == Qt::Key_O)
                editor->openfile();
            else if (event.key() == Qt::Key_S)
                editor->savefile();
            else
                editor->doPrint();
            return EditorDialogKey::Handled;
        default:
            return EditorDialogKey::None;
        }
    }
    if (event.key() == Qt::Key_Escape)
        return EditorDialogKey::Cancel;
    // Qt::Key_Enter is the keypad's key; the main Return key is Qt::Key_Return and yields None.
    if (event.key() == Qt::Key_Enter)
        return EditorDialogKey::Accept;
    return EditorDialogKey::None;
}
