/*
 * Builds the window's controls in two columns: the editor over a row with the note button and the
 * formula buttons on the left, the angle-mode choice, Help and Run on the right. One pass creates
 * each widget, names it, sets its text and adds it to its layout, so the order of the calls is the
 * order on screen. Nothing is connected here; the pointers left in the struct are how other code
 * reaches the controls.
 */
#include "calc/FormulaEntryForm.h"

#include "core/AppServices.h"
#include "core/editor_area.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int EmptyNoteIcon = 73;
constexpr int NoteIconSide = 32;

// The macro only marks the literals for translation and leaves them unchanged; the lookup happens
// in setupUi, when a translator can already be installed.
const char *const kFormulaButtonTexts[FormulaEntryForm::FormulaButtonCount] = {
    QT_TRANSLATE_NOOP("FormulaEntry", "F1"), QT_TRANSLATE_NOOP("FormulaEntry", "F2"),
    QT_TRANSLATE_NOOP("FormulaEntry", "F3"), QT_TRANSLATE_NOOP("FormulaEntry", "F4"),
    QT_TRANSLATE_NOOP("FormulaEntry", "F5"), QT_TRANSLATE_NOOP("FormulaEntry", "F6"),
    QT_TRANSLATE_NOOP("FormulaEntry", "F7"), QT_TRANSLATE_NOOP("FormulaEntry", "F8"),
};

// The context must match the one in the table above, or the button texts would not find their
// translations.
QString tr(const char *text)
{
    return QCoreApplication::translate("FormulaEntry", text);
}

} // namespace

// Expects a window without a layout and is meant to run once for it, since a widget accepts only
// one top-level layout.
void FormulaEntryForm::setupUi(QWidget *window)
{
    window->setObjectName(QStringLiteral("FormulaEntry"));
    window->resize(660, 147);

    formulaMainLayout = new QHBoxLayout(window);
    formulaMainLayout->setObjectName(QStringLiteral("formulaMainLayout"));

    verticalLayout_3 = new QVBoxLayout;
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    editorArea = new editor_area(editor_area::LineNumbers, QString(), window);
    editorArea->setObjectName(QStringLiteral("editorArea"));
    editorArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    editorArea->setMinimumSize(0, 42);
    verticalLayout_3->addWidget(editorArea);

    fButtonLayout = new QHBoxLayout;
    fButtonLayout->setObjectName(QStringLiteral("fButtonLayout"));
    fButtonLayout->setSpacing(5);
    // Each call adds a new stretchable gap, at least 5 wide, which the layout then owns; the gaps
    // share the spare width.
    auto addSpacer = [this] {
        fButtonLayout->addItem(new QSpacerItem(5, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    };
    noteButton = new QToolButton(window);
    noteButton->setObjectName(QStringLiteral("noteButton"));
    noteButton->setStyleSheet(QStringLiteral("border: 0"));
    noteButton->setIcon(appIcon(EmptyNoteIcon));
    noteButton->setIconSize(QSize(NoteIconSide, NoteIconSide));
    noteButton->setText(tr("..."));
    fButtonLayout->addWidget(noteButton);
    addSpacer();
    for (int i = 0; i < FormulaButtonCount; ++i) {
        fButtons[i] = new QPushButton(window);
        fButtons[i]->setObjectName(QStringLiteral("f%1Button").arg(i + 1));
        fButtons[i]->setMinimumWidth(50);
        fButtons[i]->setText(tr(kFormulaButtonTexts[i]));
        fButtonLayout->addWidget(fButtons[i]);
        // No gap follows the last button: at i = 7 the test 8 < 8 fails, so F8 ends flush with the
        // editor's right edge.
        if (i + 1 < FormulaButtonCount)
            addSpacer();
    }
    verticalLayout_3->addLayout(fButtonLayout);
    formulaMainLayout->addLayout(verticalLayout_3);

    verticalLayout_4 = new QVBoxLayout;
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    degRadFrame = new QFrame(window);
    degRadFrame->setObjectName(QStringLiteral("degRadFrame"));
    degRadFrame->setFrameShape(QFrame::NoFrame);
    degRadFrame->setFrameShadow(QFrame::Raised);
    verticalLayout = new QVBoxLayout(degRadFrame);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    // Both radio buttons have the frame as parent, which makes them exclude each other; neither is
    // checked here.
    degreeButton = new QRadioButton(degRadFrame);
    degreeButton->setObjectName(QStringLiteral("degreeButton"));
    degreeButton->setText(tr("degrees"));
    verticalLayout->addWidget(degreeButton);
    radianButton = new QRadioButton(degRadFrame);
    radianButton->setObjectName(QStringLiteral("radianButton"));
    radianButton->setText(tr("radians"));
    verticalLayout->addWidget(radianButton);
    verticalLayout_4->addWidget(degRadFrame);
    helpButton = new QPushButton(window);
    helpButton->setObjectName(QStringLiteral("helpButton"));
    helpButton->setText(tr("Help..."));
    verticalLayout_4->addWidget(helpButton);
    runButton = new QPushButton(window);
    runButton->setObjectName(QStringLiteral("runButton"));
    runButton->setText(tr("Run"));
    verticalLayout_4->addWidget(runButton);
    // Takes up the spare height, so the controls above stay at the top when the window grows.
    verticalLayout_4->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
    formulaMainLayout->addLayout(verticalLayout_4);

    window->setWindowTitle(tr("Formula Entry"));
}
