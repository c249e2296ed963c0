/*
 * Turns a script code into its two characters, strips such codes from a text, and applies a chosen
 * code to a table cell. insertScriptCode picks the target: an open editor is edited through its
 * text cursor, otherwise the current grid item's edit text is read, changed and written back
 * whole.
 */
#include "plotwindow/tableeditor/TableScriptCodes.h"

#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>

namespace {

bool isScriptLetter(QChar c)
{
    return c == QLatin1Char('u') || c == QLatin1Char('d') || c == QLatin1Char('f') || c == QLatin1Char('n');
}

void insertInEditor(QTextEdit &editor, ScriptCode code)
{
    const QString codeText = scriptCodeText(code);
    const QString normal = scriptCodeText(ScriptCode::Normal);
    QTextCursor cursor = editor.textCursor();
    if (!cursor.hasSelection()) {
        cursor.insertText(codeText);
        editor.setTextCursor(cursor);
        return;
    }
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    if (code == ScriptCode::Normal) {
        cursor.setPosition(start);
        cursor.insertText(normal);
        editor.setTextCursor(cursor);
        return;
    }
    cursor.beginEditBlock();
    // The end goes in first, because inserting at start would move end. With the 2 of H2O selected
    // (1 to 2), subscript gives H2\nO, then H\d2\nO; the shift of 2 reselects 3 to 4, again just
    // the 2.
    cursor.setPosition(end);
    cursor.insertText(normal);
    cursor.setPosition(start);
    cursor.insertText(codeText);
    cursor.endEditBlock();
    const int shift = codeText.size();
    cursor.setPosition(start + shift);
    cursor.setPosition(end + shift, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

} // namespace

QString scriptCodeText(ScriptCode code)
{
    switch (code) {
    case ScriptCode::Subscript: return QStringLiteral("\\d");
    case ScriptCode::Superscript: return QStringLiteral("\\u");
    case ScriptCode::AlternateFont: return QStringLiteral("\\f");
    case ScriptCode::Normal: break;
    }
    return QStringLiteral("\\n");
}

QString removeScriptCodes(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A backslash that is the last character has no letter to pair with, so it is copied like
        // ordinary text.
        if (c != QLatin1Char('\\') || i + 1 >= n) {
            out += c;
            continue;
        }
        const QChar next = text.at(i + 1);
        // Both backslashes are consumed together, so the second cannot start a code: \\d comes out
        // unchanged, while \dx becomes x.
        if (next == QLatin1Char('\\')) {
            out += c;
            out += next;
            ++i;
        } else if (isScriptLetter(next)) {
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

void insertScriptCode(QTableWidget &grid, QTextEdit *openEditor, ScriptCode code)
{
    if (openEditor) {
        insertInEditor(*openEditor, code);
        return;
    }
    QTableWidgetItem *item = grid.currentItem();
    if (!item)
        return;
    const QString text = item->data(Qt::EditRole).toString();
    const QString changed = code == ScriptCode::Normal
                                ? removeScriptCodes(text)
                                : scriptCodeText(code) + text + scriptCodeText(ScriptCode::Normal);
    item->setData(Qt::EditRole, changed);
}
