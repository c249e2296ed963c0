// The label editor and its conversion between a label's styled text and
// the editor's document, driven through the editor's slots, its keys and
// its controls by object name.
#include "core/ColorPalette.h"
#include "core/DialogGeometry.h"
#include "core/RecentFontComboBox.h"
#include "core/ZPLabel.h"
#include "core/ZPStyleRun.h"
#include "dialogs/LabelEditor.h"
#include "dialogs/LabelStyleState.h"
#include "dialogs/LabelTextConversion.h"
#include "plotwindow/pickers/FontSizeCombo.h"
#include "support/CoreTestMain.h"
#include "support/DialogField.h"

#include <QAction>
#include <QCheckBox>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDataStream>
#include <QFrame>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

namespace {

QFont runFontOf(const QString &family, int size, bool bold = false, bool italic = false)
{
    QFont f;
    f.setFamily(family);
    f.setPointSize(size);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setItalic(italic);
    return f;
}

ZPStyleRun run(const QFont &font, int color, int start)
{
    return ZPStyleRun(font, color, start);
}

// A label of the text and runs (start, font, colour).
ZPLabel labelOf(const QString &text, const QVector<ZPStyleRun> &runs)
{
    ZPLabel label;
    label.setText(text);
    for (const ZPStyleRun &r : runs)
        label.appendRun(r);
    return label;
}

QByteArray recordBytes(const ZPLabel &label)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    label.write(out);
    return bytes;
}

QVector<int> startsOf(const ZPLabel &label)
{
    QVector<int> starts;
    for (const ZPStyleRun &r : label.runs())
        starts.append(r.start);
    return starts;
}

QByteArray runBytes(ZPStyleRun r)
{
    r.start = 0;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    r.write(out);
    return bytes;
}

// Whether two runs are stored alike but for where they start.
bool sameStyle(const ZPStyleRun &a, const ZPStyleRun &b)
{
    return runBytes(a) == runBytes(b);
}

// The editor on a label with the values the caller keeps beside it.
struct EditorRig
{
    ZPLabel label;
    int alignment = 0;
    int rotation = 0;
    bool erase = false;
    std::unique_ptr<LabelEditor> editor;

    explicit EditorRig(const ZPLabel &l, bool styleRuns = true, int align = 0, int rot = 0, bool er = false)
        : label(l), alignment(align), rotation(rot), erase(er)
    {
        editor = std::make_unique<LabelEditor>(&label, &alignment, &rotation, &erase, appColorPalette(), styleRuns,
                                               true);
        editor->show();
    }
    QTextEdit *edit() const { return editor->textEdit(); }
    QString documentText() const { return edit()->toPlainText(); }
    void select(int from, int to) const
    {
        QTextCursor c = edit()->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        edit()->setTextCursor(c);
    }
    void caretAt(int position) const
    {
        QTextCursor c = edit()->textCursor();
        c.setPosition(position);
        edit()->setTextCursor(c);
    }
    int icon(const char *button) const { return field<QToolButton>(editor.get(), button)->property("iconNumber").toInt(); }
    void ctrl(Qt::Key key) const { QTest::keyClick(edit(), key, Qt::ControlModifier); }
};

QFont helv12()
{
    return runFontOf(QStringLiteral("Helvetica"), 12);
}

} // namespace

class tst_LabelEditor : public QObject
{
    Q_OBJECT

private slots:
    void init() { DialogGeometry::clear(); }

    void conversionRoundTrip_data();
    void conversionRoundTrip();
    void emptyFirstLineAndEmptyDocument();
    void runFontKeepsOnlyWhatARunCarries();
    void inspectionFlagsMixedProperties();
    void colourIndicesShownAndWritten();
    void okWithoutEditsKeepsRecordBytes();

    void openingSelectsAllAndTypingReplaces();
    void pasteOverTheWholeTextKeepsTheAlignment();
    void deletingAllTextKeepsFirstRun();
    void scriptCodesAroundSelection();
    void familySizeAndColourApplyToSelection();
    void boldFollowsFirstCharacterOfSelection();
    void refreshFollowsCaretWithoutEditing();
    void buttonImagesFollowPressReleaseClick();
    void controlKeys();
    void wheelAndAcceptKeys();
    void groupModeAppliesToWholeText();
    void cancelLeavesEverything();
};

void tst_LabelEditor::conversionRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<int>>("starts");
    QTest::addColumn<QVector<int>>("expectedStarts");
    QTest::addColumn<QString>("expectedText");

    QTest::newRow("two runs") << QStringLiteral("abcd") << QVector<int>{0, 2} << QVector<int>{0, 2}
                              << QStringLiteral("abcd");
    QTest::newRow("one run, two lines") << QStringLiteral("ab\ncd") << QVector<int>{0} << QVector<int>{0, 3}
                                        << QStringLiteral("ab\ncd");
    QTest::newRow("one run, three lines") << QStringLiteral("a\nbb\nc") << QVector<int>{0}
                                          << QVector<int>{0, 2, 5} << QStringLiteral("a\nbb\nc");
    QTest::newRow("run across a line break") << QStringLiteral("ab\ncd") << QVector<int>{0, 1}
                                             << QVector<int>{0, 1, 3} << QStringLiteral("ab\ncd");
    // The empty run goes, and the two equal runs either side of it become one.
    QTest::newRow("empty run dropped") << QStringLiteral("abcd") << QVector<int>{0, 2, 2} << QVector<int>{0}
                                       << QStringLiteral("abcd");
    QTest::newRow("codes are plain characters") << QStringLiteral("x\\u2\\n") << QVector<int>{0, 1}
                                                << QVector<int>{0, 1} << QStringLiteral("x\\u2\\n");
}

// Runs alternate between a bold colour-3 Courier run and a plain Times
// run in colour 7; each written run keeps the style of the run its text
// came from.
void tst_LabelEditor::conversionRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QVector<int>, starts);
    QFETCH(QVector<int>, expectedStarts);
    QFETCH(QString, expectedText);

    const ZPStyleRun styles[] = {run(runFontOf(QStringLiteral("Courier"), 14, true), 3, 0),
                                 run(runFontOf(QStringLiteral("Times"), 9, false, true), 7, 0)};
    QVector<ZPStyleRun> runs;
    for (int i = 0; i < starts.size(); ++i) {
        ZPStyleRun r = styles[i % 2];
        r.start = starts[i];
        runs.append(r);
    }
    const ZPLabel original = labelOf(text, runs);

    const LabelTextConversion conversion(appColorPalette());
    QTextDocument document;
    QTextCursor cursor(&document);
    LabelStyleState state;
    QCOMPARE(conversion.load(original, cursor, state), text.size());
    QCOMPARE(document.blockCount(), text.count(QLatin1Char('\n')) + 1);

    ZPLabel back = original;
    conversion.writeBack(document, back);
    QCOMPARE(back.text(), expectedText);
    QCOMPARE(startsOf(back), expectedStarts);
    for (int i = 0; i < back.runCount(); ++i) {
        ZPStyleRun source;
        original.runText(0, source);
        for (int j = 0; j < original.runCount(); ++j)
            if (original.runs()[j].start <= back.runs()[i].start)
                source = original.runs()[j];
        QVERIFY2(sameStyle(back.runs()[i], source), qPrintable(QStringLiteral("run %1").arg(i)));
    }
}

void tst_LabelEditor::emptyFirstLineAndEmptyDocument()
{
    const LabelTextConversion conversion(appColorPalette());
    const ZPStyleRun oldFirst = run(runFontOf(QStringLiteral("Courier"), 20, true), 5, 0);

    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("\nxy"), conversion.runFormat(oldFirst));
    ZPLabel label = labelOf(QStringLiteral("q"), {oldFirst});
    conversion.writeBack(document, label);
    QCOMPARE(label.text(), QStringLiteral("\nxy"));
    QCOMPARE(startsOf(label), (QVector<int>{0, 1}));
    QCOMPARE(label.runs()[0], ZPStyleRun());
    QVERIFY(sameStyle(label.runs()[1], oldFirst));

    QTextDocument empty;
    ZPLabel emptied = labelOf(QStringLiteral("abc"), {oldFirst, run(helv12(), 2, 1)});
    emptied.setScale(2.5);
    conversion.writeBack(empty, emptied);
    QCOMPARE(emptied.text(), QString());
    QCOMPARE(emptied.runs(), QVector<ZPStyleRun>{oldFirst});
    QCOMPARE(emptied.scale(), 2.5);

    // A label without runs loads as the default run and comes back with it.
    ZPLabel bare;
    bare.setText(QStringLiteral("ab"));
    QTextDocument loaded;
    QTextCursor at(&loaded);
    LabelStyleState state;
    QCOMPARE(conversion.load(bare, at, state), 2);
    conversion.writeBack(loaded, bare);
    QCOMPARE(bare.text(), QStringLiteral("ab"));
    QCOMPARE(bare.runCount(), 1);
    QVERIFY(sameStyle(bare.runs()[0], ZPStyleRun()));
}

void tst_LabelEditor::runFontKeepsOnlyWhatARunCarries()
{
    struct Case
    {
        int weight;
        QFont::Style style;
        int expectedWeight;
        bool expectedItalic;
    };
    const Case cases[] = {{63, QFont::StyleNormal, 75, false},
                          {58, QFont::StyleNormal, 75, false},
                          {57, QFont::StyleNormal, 50, false},
                          {25, QFont::StyleOblique, 50, true},
                          {99, QFont::StyleItalic, 75, true}};
    for (const Case &c : cases) {
        QFont source(QStringLiteral("Times"), 15);
        source.setWeight(c.weight);
        source.setStyle(c.style);
        source.setUnderline(true);
        source.setStrikeOut(true);
        source.setLetterSpacing(QFont::AbsoluteSpacing, 3);
        source.setCapitalization(QFont::SmallCaps);
        const QFont f = LabelTextConversion::runFont(source);
        QCOMPARE(f.weight(), c.expectedWeight);
        QCOMPARE(f.italic(), c.expectedItalic);
        QCOMPARE(f.family(), QStringLiteral("Times"));
        QCOMPARE(f.pointSize(), 15);
        QVERIFY(f.underline() && f.strikeOut() && !f.overline());
        QCOMPARE(f.letterSpacing(), 0.0);
        QCOMPARE(f.capitalization(), QFont::MixedCase);
    }

    // Written back from a document, weight 63 is bold and 57 is not.
    const LabelTextConversion conversion(appColorPalette());
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat heavy;
    heavy.setFontWeight(63);
    QTextCharFormat light;
    light.setFontWeight(57);
    cursor.insertText(QStringLiteral("ab"), heavy);
    cursor.insertText(QStringLiteral("cd"), light);
    ZPLabel label;
    conversion.writeBack(document, label);
    QCOMPARE(label.runCount(), 2);
    QCOMPARE(label.runs()[0].font.weight(), 75);
    QCOMPARE(label.runs()[1].font.weight(), 50);
}

void tst_LabelEditor::inspectionFlagsMixedProperties()
{
    const LabelTextConversion conversion(appColorPalette());
    const ZPLabel label = labelOf(QStringLiteral("abcd"), {run(helv12(), 2, 0), run(runFontOf("Helvetica", 18), 2, 2),
                                                           run(runFontOf("Times", 12, true), 4, 3)});
    QTextDocument document;
    QTextCursor cursor(&document);
    LabelStyleState state;
    conversion.load(label, cursor, state);

    auto inspect = [&](int from, int to) {
        QTextCursor c(&document);
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        conversion.inspect(c, state);
    };
    inspect(0, 3); // sizes 12, 12, 18
    QCOMPARE(state.fontSize, 12);
    QVERIFY(!state.sameSize);
    QVERIFY(state.sameFamily && state.sameColor && state.sameBold && state.sameItalic);

    inspect(2, 4); // Helvetica 18 colour 2, then bold Times 12 colour 4
    QCOMPARE(state.fontSize, 18);
    QCOMPARE(state.fontFamily, QStringLiteral("Helvetica"));
    QCOMPARE(state.colorIndex, 2);
    QVERIFY(!state.isBold);
    QVERIFY(!state.sameFamily && !state.sameSize && !state.sameColor && !state.sameBold);
    QVERIFY(state.sameItalic && state.sameUnderline && state.sameOverline && state.sameStrikeOut);

    inspect(3, 4); // one character: every flag true again
    QVERIFY(state.sameFamily && state.sameSize && state.sameColor && state.sameBold);
    QCOMPARE(state.fontFamily, QStringLiteral("Times"));
    QVERIFY(state.isBold);
}

void tst_LabelEditor::colourIndicesShownAndWritten()
{
    const QVector<QColor> &palette = appColorPalette();
    const LabelTextConversion conversion(palette);

    // 200 is drawn as entry 71 and shown as 71; black at 7 stays 7 and the
    // painter's pen (-1) stays -1 although each is also entry 71's colour.
    const ZPLabel label = labelOf(QStringLiteral("abc"), {run(helv12(), 200, 0), run(helv12(), 7, 1), run(helv12(), -1, 2)});
    QTextDocument document;
    QTextCursor cursor(&document);
    LabelStyleState state;
    conversion.load(label, cursor, state);
    QTextCursor probe(&document);
    probe.setPosition(0);
    probe.setPosition(1, QTextCursor::KeepAnchor);
    conversion.inspect(probe, state);
    QCOMPARE(state.colorIndex, 71);
    ZPLabel back = label;
    conversion.writeBack(document, back);
    QCOMPARE(back.runs()[0].color, qint16(71));
    QCOMPARE(back.runs()[1].color, qint16(7));
    QCOMPARE(back.runs()[2].color, qint16(-1));

    // A colour the palette lacks (pasted text) is written as 7; a known
    // colour without an index gets the palette's index of it.
    QTextDocument pasted;
    QTextCursor p(&pasted);
    QTextCharFormat unknown;
    unknown.setForeground(QColor(1, 2, 3));
    QTextCharFormat known;
    known.setForeground(palette[30]);
    p.insertText(QStringLiteral("u"), unknown);
    p.insertText(QStringLiteral("k"), known);
    ZPLabel fromPaste;
    conversion.writeBack(pasted, fromPaste);
    QCOMPARE(fromPaste.runs()[0].color, qint16(7));
    QCOMPARE(fromPaste.runs()[1].color, qint16(30));
}

void tst_LabelEditor::okWithoutEditsKeepsRecordBytes()
{
    QFont decorated = runFontOf(QStringLiteral("Courier"), 9, false, true);
    decorated.setUnderline(true);
    decorated.setOverline(true);
    decorated.setStrikeOut(true);
    const ZPLabel labels[] = {
        labelOf(QStringLiteral("abcd"), {run(runFontOf("Courier", 14, true), 3, 0), run(helv12(), 7, 2)}),
        labelOf(QStringLiteral("x\\uy\\nz"), {run(decorated, 20, 0), run(runFontOf("Times", 30, true, true), 71, 2),
                                            run(helv12(), 0, 5)}),
        labelOf(QString(), {run(runFontOf("Times", 11), 4, 0)}),
    };
    for (const ZPLabel &original : labels) {
        for (const int alignment : {0, 1, 2}) {
            EditorRig rig(original, true, alignment, 3, true);
            rig.editor->accept();
            QCOMPARE(rig.editor->result(), int(QDialog::Accepted));
            const QByteArray bytes = recordBytes(rig.label);
            QCOMPARE(bytes.left(4), QByteArray::fromHex("f000001a"));
            QCOMPARE(bytes, recordBytes(original));
            QCOMPARE(rig.alignment, alignment);
            QCOMPARE(rig.rotation, 3);
            QVERIFY(rig.erase);
        }
    }

    // One run over three lines comes back as one run per line.
    EditorRig lines(labelOf(QStringLiteral("ab\nc\nd"), {run(helv12(), 2, 0)}));
    lines.editor->accept();
    QCOMPARE(lines.label.text(), QStringLiteral("ab\nc\nd"));
    QCOMPARE(startsOf(lines.label), (QVector<int>{0, 3, 5}));
    for (const ZPStyleRun &r : lines.label.runs())
        QVERIFY(sameStyle(r, run(helv12(), 2, 0)));

    // An alignment out of range shows no button pressed and is written as 0.
    EditorRig odd(labelOf(QStringLiteral("a"), {run(helv12(), 2, 0)}), true, 7);
    QCOMPARE(odd.icon("leftButton"), 55);
    QCOMPARE(odd.icon("centerButton"), 56);
    QCOMPARE(odd.icon("rightButton"), 57);
    odd.editor->accept();
    QCOMPARE(odd.alignment, 0);
}

void tst_LabelEditor::openingSelectsAllAndTypingReplaces()
{
    EditorRig rig(labelOf(QStringLiteral("old"), {run(runFontOf("Times", 14, true), 4, 0)}));
    const QTextCursor c = rig.edit()->textCursor();
    QCOMPARE(c.selectionStart(), 0);
    QCOMPARE(c.selectionEnd(), 3);
    QTest::keyClicks(rig.edit(), QStringLiteral("Z"));
    rig.editor->accept();
    QCOMPARE(rig.label.text(), QStringLiteral("Z"));
    QCOMPARE(recordBytes(rig.label), recordBytes(labelOf(QStringLiteral("Z"), {run(runFontOf("Times", 14, true), 4, 0)})));
    QVERIFY(!rig.edit()->isReadOnly());
}

// A paste over the whole text, plain or rich (as copied from an editor,
// which carries its own paragraph's alignment), leaves the label's
// alignment as it was, for every line of it.
void tst_LabelEditor::pasteOverTheWholeTextKeepsTheAlignment()
{
    struct Case
    {
        const char *name;
        int alignment;      // the label's code: 0 left, 1 right, 2 centre
        QString plain;
        QString html;       // empty: a plain text paste
    };
    const Case cases[] = {
        {"plain over a centred title", 2, QStringLiteral("Pressure"), QString()},
        {"plain lines over a right-aligned label", 1, QStringLiteral("a\nb"), QString()},
        {"left-aligned html over a centred title", 2, QStringLiteral("Temperature"),
         QStringLiteral("<p align=\"left\">Temperature</p>")},
    };
    for (const Case &c : cases) {
        EditorRig rig(labelOf(QStringLiteral("Old title"), {run(helv12(), 4, 0)}), true, c.alignment);
        QVERIFY2(rig.edit()->textCursor().hasSelection(), c.name);
        auto *mime = new QMimeData;
        mime->setText(c.plain);
        if (!c.html.isEmpty())
            mime->setHtml(c.html);
        QApplication::clipboard()->setMimeData(mime);
        QTest::keyClick(rig.edit(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(rig.documentText(), c.plain);
        rig.editor->accept();
        QVERIFY2(rig.alignment == c.alignment, c.name);
        QCOMPARE(rig.label.text(), c.plain);
        for (QTextBlock b = rig.edit()->document()->begin(); b.isValid(); b = b.next())
            QVERIFY2(b.blockFormat().alignment() == rig.edit()->document()->begin().blockFormat().alignment(), c.name);
    }
}

void tst_LabelEditor::deletingAllTextKeepsFirstRun()
{
    const ZPStyleRun first = run(runFontOf("Courier", 16, true), 2, 0);
    EditorRig rig(labelOf(QStringLiteral("ab\ncd"), {first, run(helv12(), 5, 3)}));
    QTest::keyClick(rig.edit(), Qt::Key_Delete);
    QCOMPARE(rig.documentText(), QString());
    rig.editor->accept();
    QCOMPARE(rig.label.text(), QString());
    QCOMPARE(rig.label.runs(), QVector<ZPStyleRun>{first});
}

void tst_LabelEditor::scriptCodesAroundSelection()
{
    struct Case
    {
        const char *button;
        Qt::Key key;
        QString expected;
        int selectedFrom;
        int selectedTo;
    };
    // "xaby" with "ab" selected.
    const Case cases[] = {
        {"superButton", Qt::Key_U, QStringLiteral("x\\uab\\ny"), 1, 7},
        {"subButton", Qt::Key_D, QStringLiteral("x\\dab\\ny"), 1, 7},
        {"altfontButton", Qt::Key_F, QStringLiteral("x\\fab\\ny"), 1, 7},
        {"normalButton", Qt::Key_N, QStringLiteral("x\\naby"), 3, 5},
    };
    for (const Case &c : cases) {
        for (const bool byKey : {false, true}) {
            EditorRig rig(labelOf(QStringLiteral("xaby"), {run(helv12(), 2, 0)}));
            rig.select(1, 3);
            if (byKey)
                rig.ctrl(c.key);
            else
                QTest::mouseClick(field<QToolButton>(rig.editor.get(), c.button), Qt::LeftButton);
            QCOMPARE(rig.documentText(), c.expected);
            const QTextCursor cursor = rig.edit()->textCursor();
            QCOMPARE(cursor.selectionStart(), c.selectedFrom);
            QCOMPARE(cursor.selectionEnd(), c.selectedTo);
            rig.editor->accept();
            QCOMPARE(rig.label.text(), c.expected);
        }
    }

    // The whole two-character text: six characters selected afterwards.
    EditorRig whole(labelOf(QStringLiteral("ab"), {run(helv12(), 2, 0)}));
    whole.editor->SuperButtonClicked();
    QCOMPARE(whole.documentText(), QStringLiteral("\\uab\\n"));
    QCOMPARE(whole.edit()->textCursor().selectedText(), QStringLiteral("\\uab\\n"));

    // Without a selection the code goes in at the caret.
    EditorRig caret(labelOf(QStringLiteral("ab"), {run(helv12(), 2, 0)}));
    caret.caretAt(1);
    caret.editor->SubButtonClicked();
    QCOMPARE(caret.documentText(), QStringLiteral("a\\db"));
    QCOMPARE(caret.edit()->textCursor().position(), 3);
}

void tst_LabelEditor::familySizeAndColourApplyToSelection()
{
    EditorRig rig(labelOf(QStringLiteral("abc"), {run(helv12(), 2, 0), run(runFontOf("Helvetica", 18), 2, 2)}));
    auto *size = field<FontSizeCombo>(rig.editor.get(), "sizeCombo");
    QCOMPARE(size->currentSize(), -1);
    QCOMPARE(size->currentIndex(), -1);
    QVERIFY(!rig.editor->styleState().sameSize);
    QCOMPARE(rig.editor->styleState().fontSize, 12);

    // The combo's empty entry changes nothing.
    rig.editor->FontSizeChanged(-1);
    QVERIFY(!rig.editor->styleState().sameSize);

    QAction eighteen;
    eighteen.setData(18);
    size->receiveMenuTriggered(&eighteen);
    QCOMPARE(size->currentSize(), 18);
    QVERIFY(rig.editor->styleState().sameSize);

    // Family and colour go to the selection likewise; a colour index out
    // of the palette is drawn as its nearest end.
    rig.editor->FontFamilyChanged(QStringLiteral("Courier"));
    rig.editor->FontColorChanged(200);
    rig.select(0, 1);
    rig.editor->FontColorChanged(-4);
    rig.editor->accept();
    QCOMPARE(rig.label.text(), QStringLiteral("abc"));
    QCOMPARE(startsOf(rig.label), (QVector<int>{0, 1}));
    QCOMPARE(rig.label.runs()[0].color, qint16(7));
    QCOMPARE(rig.label.runs()[1].color, qint16(71));
    for (const ZPStyleRun &r : rig.label.runs()) {
        QCOMPARE(r.pointSize(), 18);
        QCOMPARE(r.family(), QStringLiteral("Courier"));
    }
}

void tst_LabelEditor::boldFollowsFirstCharacterOfSelection()
{
    EditorRig rig(labelOf(QStringLiteral("abc"), {run(runFontOf("Helvetica", 12, true), 2, 0), run(helv12(), 2, 1)}));
    QVERIFY(rig.editor->styleState().isBold);
    QVERIFY(!rig.editor->styleState().sameBold);
    QCOMPARE(rig.icon("boldButton"), 49); // mixed shows off
    QTest::mouseClick(field<QToolButton>(rig.editor.get(), "boldButton"), Qt::LeftButton);
    QCOMPARE(rig.icon("boldButton"), 49);
    QVERIFY(!rig.editor->styleState().isBold);
    QVERIFY(rig.editor->styleState().sameBold);
    rig.editor->accept();
    QCOMPARE(rig.label.text(), QStringLiteral("abc"));
    for (const ZPStyleRun &r : rig.label.runs())
        QVERIFY(!r.isBold());

    // Without a selection a style goes to what is typed next.
    EditorRig typed(labelOf(QStringLiteral("ab"), {run(helv12(), 2, 0)}));
    typed.caretAt(1);
    typed.ctrl(Qt::Key_B);
    QTest::keyClicks(typed.edit(), QStringLiteral("X"));
    typed.editor->accept();
    QCOMPARE(typed.label.text(), QStringLiteral("aXb"));
    QCOMPARE(startsOf(typed.label), (QVector<int>{0, 1, 2}));
    QVERIFY(!typed.label.runs()[0].isBold() && typed.label.runs()[1].isBold() && !typed.label.runs()[2].isBold());

    // Plain clears every style over the selection.
    QFont styled = runFontOf("Helvetica", 12, true, true);
    styled.setUnderline(true);
    styled.setOverline(true);
    styled.setStrikeOut(true);
    EditorRig plain(labelOf(QStringLiteral("ab"), {run(styled, 2, 0)}));
    QCOMPARE(plain.icon("italicButton"), 52);
    plain.ctrl(Qt::Key_P);
    for (const char *b : {"boldButton", "italicButton", "underlineButton", "overlineButton", "strikeoutButton"})
        QCOMPARE(plain.icon(b) % 2, 1); // every "Active" picture is odd
    plain.editor->accept();
    QCOMPARE(recordBytes(plain.label), recordBytes(labelOf(QStringLiteral("ab"), {run(helv12(), 2, 0)})));
}

void tst_LabelEditor::refreshFollowsCaretWithoutEditing()
{
    EditorRig rig(labelOf(QStringLiteral("abcd"),
                          {run(runFontOf("Times", 12, true), 3, 0), run(runFontOf("Courier", 20), 30, 2)}));
    auto *family = field<RecentFontComboBox>(rig.editor.get(), "fontComboBox");
    QCOMPARE(family->currentIndex(), -1); // mixed families
    rig.caretAt(1);
    QCOMPARE(rig.icon("boldButton"), 50);
    QCOMPARE(field<FontSizeCombo>(rig.editor.get(), "sizeCombo")->currentSize(), 12);
    QCOMPARE(rig.editor->styleState().colorIndex, 3);
    rig.caretAt(3);
    QCOMPARE(rig.icon("boldButton"), 49);
    QCOMPARE(field<FontSizeCombo>(rig.editor.get(), "sizeCombo")->currentSize(), 20);
    QCOMPARE(rig.editor->styleState().colorIndex, 30);
    // Showing the style fed nothing back into the text.
    QVERIFY(!rig.edit()->document()->isUndoAvailable());
}

void tst_LabelEditor::buttonImagesFollowPressReleaseClick()
{
    EditorRig rig(labelOf(QStringLiteral("ab"), {run(helv12(), 2, 0)}), true, 0);
    auto *bold = field<QToolButton>(rig.editor.get(), "boldButton");
    QVERIFY(!bold->isCheckable());
    QTest::mousePress(bold, Qt::LeftButton);
    QCOMPARE(rig.icon("boldButton"), 50); // preview of the toggle
    QTest::mouseRelease(bold, Qt::LeftButton);
    QCOMPARE(rig.icon("boldButton"), 50); // clicked: now on
    QVERIFY(rig.editor->styleState().isBold);
    QTest::mousePress(bold, Qt::LeftButton);
    QCOMPARE(rig.icon("boldButton"), 49);
    // Moved off before release: no click, the current value again.
    rig.editor->BoldStyleButtonReleased();
    QCOMPARE(rig.icon("boldButton"), 50);
    QTest::mouseRelease(bold, Qt::LeftButton, {}, QPoint(-5, -5));
    QVERIFY(rig.editor->styleState().isBold);

    QCOMPARE(rig.icon("leftButton"), 58);
    auto *center = field<QToolButton>(rig.editor.get(), "centerButton");
    QTest::mousePress(center, Qt::LeftButton);
    QCOMPARE(rig.icon("leftButton"), 55);
    QCOMPARE(rig.icon("centerButton"), 59);
    QTest::mouseRelease(center, Qt::LeftButton);
    QCOMPARE(rig.icon("centerButton"), 59);
    QCOMPARE(rig.icon("rightButton"), 57);

    auto *super = field<QToolButton>(rig.editor.get(), "superButton");
    QTest::mousePress(super, Qt::LeftButton);
    QCOMPARE(rig.icon("superButton"), 68);
    rig.editor->SuperButtonReleased();
    QCOMPARE(rig.icon("superButton"), 67);
    QTest::mouseRelease(super, Qt::LeftButton, {}, QPoint(-5, -5));
    QCOMPARE(rig.documentText(), QStringLiteral("ab"));

    rig.editor->accept();
    QCOMPARE(rig.alignment, 2);
    QVERIFY(rig.label.runs()[0].isBold());
}

void tst_LabelEditor::controlKeys()
{
    // Each key with what OK writes afterwards.
    struct Case
    {
        Qt::Key key;
        int rotation;
        int alignment;
        bool bold;
        bool italic;
    };
    const Case cases[] = {
        {Qt::Key_9, 1, 0, false, false}, {Qt::Key_8, 2, 0, false, false}, {Qt::Key_7, 3, 0, false, false},
        {Qt::Key_0, 0, 0, false, false}, {Qt::Key_M, 2, 2, false, false}, {Qt::Key_R, 2, 1, false, false},
        {Qt::Key_B, 2, 0, true, false},  {Qt::Key_I, 2, 0, false, true},
    };
    for (const Case &c : cases) {
        EditorRig rig(labelOf(QStringLiteral("ab"), {run(helv12(), 2, 0)}), true, 0, 2);
        auto *rotation = field<QComboBox>(rig.editor.get(), "rotationCombo");
        rig.ctrl(c.key);
        QCOMPARE(rotation->currentIndex(), 2); // the list keeps its entry
        QCOMPARE(rig.documentText(), QStringLiteral("ab"));
        rig.editor->accept();
        QCOMPARE(rig.rotation, c.rotation);
        QCOMPARE(rig.alignment, c.alignment);
        QCOMPARE(rig.label.runs()[0].isBold(), c.bold);
        QCOMPARE(rig.label.runs()[0].isItalic(), c.italic);
    }

    // Other Ctrl keys reach the text edit: select all, copy, paste.
    EditorRig rig(labelOf(QStringLiteral("ab"), {run(helv12(), 2, 0)}));
    rig.caretAt(1);
    rig.ctrl(Qt::Key_A);
    QCOMPARE(rig.edit()->textCursor().selectedText(), QStringLiteral("ab"));
    rig.ctrl(Qt::Key_C);
    rig.caretAt(2);
    rig.ctrl(Qt::Key_V);
    QCOMPARE(rig.documentText(), QStringLiteral("abab"));
    rig.ctrl(Qt::Key_Z);
    QCOMPARE(rig.documentText(), QStringLiteral("ab"));
    // Undo never takes away the text the editor opened with.
    rig.ctrl(Qt::Key_Z);
    QCOMPARE(rig.documentText(), QStringLiteral("ab"));

    // The rotation list reaches the rotation too.
    field<QComboBox>(rig.editor.get(), "rotationCombo")->setCurrentIndex(3);
    rig.editor->accept();
    QCOMPARE(rig.rotation, 3);
}

void tst_LabelEditor::wheelAndAcceptKeys()
{
    {
        EditorRig rig(labelOf(QStringLiteral("ab"), {run(helv12(), 2, 0)}), true, 0, 1);
        auto *rotation = field<QComboBox>(rig.editor.get(), "rotationCombo");
        QWheelEvent wheel(QPointF(5, 5), rotation->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(rotation, &wheel);
        QCOMPARE(rotation->currentIndex(), 1);
        rig.editor->accept();
        QCOMPARE(rig.rotation, 1);
    }
    {
        // A plain Return starts a new line.
        EditorRig rig(labelOf(QStringLiteral("ab"), {run(helv12(), 2, 0)}));
        rig.caretAt(1);
        QTest::keyClick(rig.edit(), Qt::Key_Return);
        QCOMPARE(rig.edit()->document()->blockCount(), 2);
        QVERIFY(rig.editor->isVisible());
        QTest::keyClick(rig.edit(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(rig.editor->result(), int(QDialog::Accepted));
        QCOMPARE(rig.label.text(), QStringLiteral("a\nb"));
    }
    {
        EditorRig rig(labelOf(QStringLiteral("ab"), {run(helv12(), 2, 0)}));
        QTest::keyClick(rig.edit(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(rig.editor->result(), int(QDialog::Accepted));
        QCOMPARE(rig.label.text(), QStringLiteral("ab"));
    }
}

void tst_LabelEditor::groupModeAppliesToWholeText()
{
    EditorRig rig(labelOf(QStringLiteral("abc"), {run(helv12(), 2, 0), run(runFontOf("Times", 12), 2, 2)}), false);
    QCOMPARE(rig.editor->windowTitle(), QStringLiteral("Edit Group Attributes"));
    QVERIFY(rig.edit()->isReadOnly());
    QCOMPARE(rig.edit()->textInteractionFlags(), Qt::NoTextInteraction);
    QCOMPARE(rig.edit()->lineWidth(), 3);
    QCOMPARE(rig.edit()->frameShape(), QFrame::Box);
    QCOMPARE(rig.edit()->viewport()->cursor().shape(), Qt::ArrowCursor);
    for (const char *b : {"normalButton", "superButton", "subButton", "altfontButton"})
        QVERIFY(!field<QToolButton>(rig.editor.get(), b)->isEnabled());

    rig.caretAt(1);
    QTest::mouseClick(field<QToolButton>(rig.editor.get(), "boldButton"), Qt::LeftButton);
    rig.editor->FontColorChanged(4);
    rig.ctrl(Qt::Key_U);
    rig.editor->SuperButtonClicked();
    rig.ctrl(Qt::Key_N);
    QTest::keyClicks(rig.edit(), QStringLiteral("zz"));
    QCOMPARE(rig.documentText(), QStringLiteral("abc"));
    rig.editor->accept();
    QCOMPARE(rig.label.text(), QStringLiteral("abc"));
    for (const ZPStyleRun &r : rig.label.runs()) {
        QVERIFY(r.isBold());
        QCOMPARE(r.color, qint16(4));
    }
}

void tst_LabelEditor::cancelLeavesEverything()
{
    const ZPLabel original =
        labelOf(QStringLiteral("ab\ncd"), {run(runFontOf("Courier", 14, true), 3, 0), run(helv12(), 7, 3)});
    EditorRig rig(original, true, 1, 2, true);
    QTest::keyClicks(rig.edit(), QStringLiteral("new"));
    rig.ctrl(Qt::Key_B);
    rig.ctrl(Qt::Key_M);
    rig.ctrl(Qt::Key_9);
    rig.editor->FontColorChanged(5);
    rig.editor->FontFamilyChanged(QStringLiteral("Times"));
    field<QCheckBox>(rig.editor.get(), "eraseBackground")->setChecked(false);
    QTest::keyClick(rig.edit(), Qt::Key_Escape);
    QCOMPARE(rig.editor->result(), int(QDialog::Rejected));
    QCOMPARE(recordBytes(rig.label), recordBytes(original));
    QCOMPARE(rig.alignment, 1);
    QCOMPARE(rig.rotation, 2);
    QVERIFY(rig.erase);
    QVERIFY(DialogGeometry::saved("LabelEditor").isEmpty());
}

ZP_CORE_TEST_MAIN(tst_LabelEditor)
#include "tst_LabelEditor.moc"
