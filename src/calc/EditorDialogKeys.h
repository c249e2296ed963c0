#pragma once

class QKeyEvent;
class editor_area;

// The keys of the dialogs that edit a text in an editor_area (the library
// editor, the macro list's program editor):
//   Ctrl+Shift+F find, Ctrl+Shift+G find again,
//   Ctrl+O open a file, Ctrl+S save to a file, Ctrl+P print (without Shift),
//   Escape cancels and the keypad Enter accepts (without Ctrl).
// Return is left alone, so it breaks the line.
enum class EditorDialogKey { None, Handled, Cancel, Accept };

// What the key press means; the editor operations are run here, Cancel and
// Accept are left to the dialog. Any other key is None and goes on.
EditorDialogKey handleEditorDialogKey(editor_area *editor, const QKeyEvent &event);
