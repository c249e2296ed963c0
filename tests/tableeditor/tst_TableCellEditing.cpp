#include "core/ColorPalette.h"
#include "plotwindow/tableeditor/TableEditorLineEdit.h"
#include "plotwindow/tableeditor/TableEditorViewDelegate.h"
#include "plotwindow/tableeditor/TableScriptCodes.h"
#include "plotwindow/tableeditor/TableStyleRoles.h"
#include "support/CoreTestMain.h"

#include <QSignalSpy>
#include <QTableWidget>
#include <QTextCursor>

#include <memory>

namespace {

// A 2 x 2 grid on the delegate, shown, with "x2" in (0, 0) in 18-point bold
// italic Courier and "plain" in (0, 1); (1, 1) has no item.
struct Grid
{
    QTableWidget view{2, 2};
    TableEditorViewDelegate *delegate = nullptr;

    Grid()
    {
        QVector<QColor> palette;
        initColorPalette(palette);
        delegate = new TableEditorViewDelegate(palette, TableLabelOptions(), &view);
        view.setItemDelegate(delegate);
        auto *styled = new QTableWidgetItem(QStringLiteral("x2"));
        styled->setData(FontFamilyRole, QStringLiteral("Courier"));
        styled->setData(FontSizeRole, 18);
        styled->setData(StyleBitsRole, 1 | 2 | 4);
        view.setItem(0, 0, styled);
        view.setItem(0, 1, new QTableWidgetItem(QStringLiteral("plain")));
        view.setItem(1, 0, new QTableWidgetItem);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }

    // Opens the cell's editor the way a double click does.
    TableEditorLineEdit *open(int row, int column)
    {
        view.setCurrentCell(row, column);
        view.editItem(view.item(row, column));
        return delegate->openEditor();
    }

    QString text(int row, int column) const { return view.item(row, column)->text(); }

    // The closed editor is deleted later; let that happen.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

void select(QTextEdit *editor, int from, int to)
{
    QTextCursor c = editor->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    editor->setTextCursor(c);
}

} // namespace

class TestTableCellEditing : public QObject
{
    Q_OBJECT

private slots:
    void editorOpensInTheCellFontWithTheTextSelected();
    void keysThatEndTheEdit_data();
    void keysThatEndTheEdit();
    void returnTypesALineFeed();
    void escapeDiscardsTheEdit();
    void commitRewritesTheCodes();
    void codesInTheEditor_data();
    void codesInTheEditor();
    void codesAtTheCursor();
    void normalWithoutEditor_data();
    void normalWithoutEditor();
    void wrapWithoutEditor();
};

void TestTableCellEditing::editorOpensInTheCellFontWithTheTextSelected()
{
    Grid grid;
    QSignalSpy created(grid.delegate, &TableEditorViewDelegate::editorCreated);
    TableEditorLineEdit *editor = grid.open(0, 0);
    QVERIFY(editor);
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.at(0).at(0).value<TableEditorLineEdit *>(), editor);
    const QFont font = editor->document()->defaultFont();
    QCOMPARE(font.family(), QStringLiteral("Courier"));
    QCOMPARE(font.pointSize(), 18);
    QCOMPARE(font.weight(), 75);
    QVERIFY(font.italic() && font.underline() && !font.overline() && !font.strikeOut());
    QCOMPARE(editor->currentCharFormat().font().pointSize(), 18);
    QCOMPARE(editor->toPlainText(), QStringLiteral("x2"));
    QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("x2"));

    // The delegate forgets the editor once the view has deleted it.
    QTest::keyClick(editor, Qt::Key_Escape);
    Grid::settle();
    QVERIFY(!grid.delegate->openEditor());
}

void TestTableCellEditing::keysThatEndTheEdit_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
    QTest::newRow("Backtab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

// Each commits the typed text, closes the editor and tells which key it
// was, once; the cell counts as modified even when its text came back as
// it was.
void TestTableCellEditing::keysThatEndTheEdit()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    for (const bool typing : {true, false}) {
        Grid grid;
        QSignalSpy finished(grid.delegate, &TableEditorViewDelegate::editFinished);
        QSignalSpy modified(grid.delegate, &TableEditorViewDelegate::cellModified);
        TableEditorLineEdit *editor = grid.open(0, 1);
        QVERIFY(editor);
        if (typing)
            QTest::keyClicks(editor, QStringLiteral("new"));
        QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        Grid::settle();
        QCOMPARE(grid.text(0, 1), typing ? QStringLiteral("new") : QStringLiteral("plain"));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), key);
        QCOMPARE(modified.count(), 1);
        QCOMPARE(modified.at(0).at(0).toInt(), 0);
        QCOMPARE(modified.at(0).at(1).toInt(), 1);
        QVERIFY(!grid.delegate->openEditor());
        QVERIFY(!grid.delegate->isModified());
    }
}

void TestTableCellEditing::returnTypesALineFeed()
{
    Grid grid;
    QSignalSpy finished(grid.delegate, &TableEditorViewDelegate::editFinished);
    TableEditorLineEdit *editor = grid.open(1, 0);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("top"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("bottom"));
    QVERIFY(grid.delegate->openEditor());
    QCOMPARE(finished.count(), 0);
    QTest::keyClick(editor, Qt::Key_Tab);
    Grid::settle();
    QCOMPARE(grid.text(1, 0), QStringLiteral("top\nbottom"));
}

void TestTableCellEditing::escapeDiscardsTheEdit()
{
    Grid grid;
    QSignalSpy finished(grid.delegate, &TableEditorViewDelegate::editFinished);
    QSignalSpy modified(grid.delegate, &TableEditorViewDelegate::cellModified);
    TableEditorLineEdit *editor = grid.open(0, 1);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("thrown away"));
    QTest::keyClick(editor, Qt::Key_Escape);
    Grid::settle();
    QCOMPARE(grid.text(0, 1), QStringLiteral("plain"));
    QCOMPARE(finished.count(), 0);
    QCOMPARE(modified.count(), 0);
    QVERIFY(!grid.delegate->openEditor());
}

// The stored text is the shortest markup of what was typed: codes that
// change nothing go, the last state is closed.
void TestTableCellEditing::commitRewritesTheCodes()
{
    Grid grid;
    TableEditorLineEdit *editor = grid.open(0, 1);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("a\\u\\d2\\f\\n b\\\\"));
    QTest::keyClick(editor, Qt::Key_Tab);
    Grid::settle();
    QCOMPARE(grid.text(0, 1), QStringLiteral("a\\d2\\n b\\\\"));
}

void TestTableCellEditing::codesInTheEditor_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("superscript") << int(ScriptCode::Superscript) << QStringLiteral("x\\u2\\n");
    QTest::newRow("subscript") << int(ScriptCode::Subscript) << QStringLiteral("x\\d2\\n");
    QTest::newRow("alternate font") << int(ScriptCode::AlternateFont) << QStringLiteral("x\\f2\\n");
}

// With the 2 of "x2" selected, the code goes before it and "\n" after it,
// as one undo step, and the 2 stays selected.
void TestTableCellEditing::codesInTheEditor()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    Grid grid;
    TableEditorLineEdit *editor = grid.open(0, 0);
    QVERIFY(editor);
    select(editor, 1, 2);
    insertScriptCode(grid.view, grid.delegate->openEditor(), ScriptCode(code));
    QCOMPARE(editor->toPlainText(), text);
    QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("2"));
    QCOMPARE(editor->textCursor().selectionStart(), 3);
    editor->undo();
    QCOMPARE(editor->toPlainText(), QStringLiteral("x2"));
    editor->redo();
    QCOMPARE(editor->toPlainText(), text);
    QCOMPARE(grid.text(0, 0), QStringLiteral("x2"));   // nothing stored before the commit
    QTest::keyClick(editor, Qt::Key_Tab);
    Grid::settle();
    QCOMPARE(grid.text(0, 0), text);
}

void TestTableCellEditing::codesAtTheCursor()
{
    Grid grid;
    TableEditorLineEdit *editor = grid.open(0, 0);
    QVERIFY(editor);
    // "Normal" over a selection puts its code before it and gives the
    // selection up.
    select(editor, 1, 2);
    insertScriptCode(grid.view, editor, ScriptCode::Normal);
    QCOMPARE(editor->toPlainText(), QStringLiteral("x\\n2"));
    QVERIFY(!editor->textCursor().hasSelection());

    select(editor, 1, 1);
    insertScriptCode(grid.view, editor, ScriptCode::Subscript);
    QCOMPARE(editor->toPlainText(), QStringLiteral("x\\d\\n2"));
    QCOMPARE(editor->textCursor().position(), 3);
}

void TestTableCellEditing::normalWithoutEditor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("all four codes") << QStringLiteral("a\\ub\\dc\\fd\\ne") << QStringLiteral("abcde");
    QTest::newRow("other escapes stay") << QStringLiteral("C:\\temp\\x \\U") << QStringLiteral("C:\\temp\\x \\U");
    QTest::newRow("doubled backslash is literal") << QStringLiteral("\\\\u and \\\\n") << QStringLiteral("\\\\u and \\\\n");
    QTest::newRow("literal then a code") << QStringLiteral("\\\\\\u2") << QStringLiteral("\\\\2");
    QTest::newRow("trailing backslash") << QStringLiteral("end\\") << QStringLiteral("end\\");
    QTest::newRow("codes across a line feed") << QStringLiteral("\\u1\n\\d2\\n") << QStringLiteral("1\n2");
    QTest::newRow("empty") << QString() << QString();
}

// Without an editor the current cell's text loses the four codes and
// keeps every other backslash; it is stored as it comes out, without the
// canonical rewriting and without a modified notice.
void TestTableCellEditing::normalWithoutEditor()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(removeScriptCodes(text), result);

    Grid grid;
    QSignalSpy modified(grid.delegate, &TableEditorViewDelegate::cellModified);
    grid.view.item(0, 1)->setText(text);
    grid.view.setCurrentCell(0, 1);
    insertScriptCode(grid.view, grid.delegate->openEditor(), ScriptCode::Normal);
    QCOMPARE(grid.text(0, 1), result);
    QCOMPARE(modified.count(), 0);
}

void TestTableCellEditing::wrapWithoutEditor()
{
    Grid grid;
    grid.view.setCurrentCell(0, 0);
    insertScriptCode(grid.view, nullptr, ScriptCode::Superscript);
    QCOMPARE(grid.text(0, 0), QStringLiteral("\\ux2\\n"));
    // Stored as it stands: the codes are not merged.
    insertScriptCode(grid.view, nullptr, ScriptCode::Subscript);
    QCOMPARE(grid.text(0, 0), QStringLiteral("\\d\\ux2\\n\\n"));
    // A current cell without an item is left alone.
    grid.view.setCurrentCell(1, 1);
    QVERIFY(!grid.view.currentItem());
    insertScriptCode(grid.view, nullptr, ScriptCode::AlternateFont);
    QVERIFY(!grid.view.item(1, 1));
}

ZP_CORE_TEST_MAIN(TestTableCellEditing)
#include "tst_TableCellEditing.moc"
