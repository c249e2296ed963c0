#pragma once

#include <QString>

class QTableWidget;
class QTextEdit;

// The Style menu's escape codes of a table cell's rich text: "\n" back to
// normal, "\d" subscript, "\u" superscript, "\f" the alternate font.
enum class ScriptCode { Normal, Subscript, Superscript, AlternateFont };

// The code's two characters.
QString scriptCodeText(ScriptCode code);

// The text without its four codes. A doubled backslash is a literal
// backslash and stays, so the letter after it is no code; every other
// backslash stays too.
QString removeScriptCodes(const QString &text);

// Applies a Style menu code. With an open cell editor, it edits the
// editor's text: a selection is wrapped in the code and "\n" as one undo
// step and selected again ("Normal" puts "\n" before it instead); without
// a selection the code goes in at the cursor. Without an editor, the
// grid's current cell text is changed as it stands: "Normal" removes the
// codes, the others wrap the whole text. A grid without a current item is
// left alone.
void insertScriptCode(QTableWidget &grid, QTextEdit *openEditor, ScriptCode code);
