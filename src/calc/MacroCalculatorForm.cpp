/*
 * Builds the calculator window's widgets in code: a fixed key face with the display and
 * indicators, a trace list with two stepping keys beside it, and a program editor below. One pass
 * of setupUi creates everything from top to bottom, using small helpers that give frames,
 * indicators and keys their common look. The keys come from MacroKeyTable, which supplies each
 * one's name, picture, number and grid place. The key array shares the table's index, and key()
 * relies on that to turn a key number into its button, so it is of use only after setupUi has
 * filled the array. No signals are connected here.
 */
#include "calc/MacroCalculatorForm.h"

#include "core/editor_area.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// File names are appended directly, so the closing slash is needed.
const QString kPictureFolder = QStringLiteral(":/calculator_icons/resources/calculator/");
const QString kKeyStyle = QStringLiteral("background-color: rgb(245,245,245)");
const QString kIndicatorStyle = QStringLiteral("border: 0");
constexpr QSize KeySize(41, 23);
constexpr QSize KeyPictureSize(31, 19);
// Taller than a plain key, 55 pixels against 23, because this key spans two grid rows.
constexpr QSize EnterKeySize(33, 55);
constexpr QSize EnterPictureSize(31, 45);
constexpr QSize ModeButtonSize(68, 16);
constexpr QSize ModePictureSize(68, 13);
constexpr QSize AngleButtonSize(33, 19);

QFrame *frame(QWidget *parent, const char *name, QFrame::Shape shape)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(shape);
    return f;
}

// The picture given here is only the starting state. The button refuses focus so that a click on
// it leaves the keyboard where it was.
QToolButton *indicator(QWidget *parent, const char *name, QSize size, QSize iconSize, const char *picture)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(size);
    b->setStyleSheet(kIndicatorStyle);
    b->setIconSize(iconSize);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(QIcon(kPictureFolder + QLatin1String(picture)));
    return b;
}

QPushButton *keyButton(QWidget *parent, const MacroKeyEntry &entry)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(entry.objectName));
    // Key number -1 marks the one tall key; setupUi tests the same number when it gives that key
    // two rows.
    const bool enter = entry.key == -1;
    b->setFixedSize(enter ? EnterKeySize : KeySize);
    b->setStyleSheet(kKeyStyle);
    b->setIconSize(enter ? EnterPictureSize : KeyPictureSize);
    b->setIcon(QIcon(kPictureFolder + QLatin1String(entry.picture)));
    // The keyboard belongs to the window, which maps it to keys.
    b->setFocusPolicy(Qt::NoFocus);
    // In a QDialog a push button is auto-default unless told otherwise, and the Enter key could
    // then click it.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Searches the table from the start, so the first entry wins if a number occurs twice. Returns
// null for a number that is not in the table.
QPushButton *MacroCalculatorForm::key(int number) const
{
    for (int i = 0; i < MacroKeyTable::KeyCount; ++i) {
        if (MacroKeyTable::entry(i).key == number)
            return keys[i];
    }
    return nullptr;
}

// Call it once per window: the window can hold only one top-level layout, and a second pass would
// overwrite the pointers. Each widget gets a Qt parent and is deleted with the window.
void MacroCalculatorForm::setupUi(QWidget *window)
{
    window->setObjectName(QStringLiteral("MacroCalculator"));
    window->resize(567, 412);
    window->setAutoFillBackground(true);

    verticalLayout_4 = new QVBoxLayout(window);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setContentsMargins(0, 0, 4, 0);

    CalcFrame = frame(window, "CalcFrame", QFrame::NoFrame);
    CalcFrame->setMinimumHeight(197);
    horizontalLayout_3 = new QHBoxLayout(CalcFrame);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);

    CalcFaceFrame = frame(CalcFrame, "CalcFaceFrame", QFrame::Box);
    // The face cannot grow, so extra width goes to the trace frame while that is shown. Its height
    // equals CalcFrame's minimum of 197, which keeps the face from being cut off.
    CalcFaceFrame->setFixedSize(461, 197);
    gridLayout = new QGridLayout(CalcFaceFrame);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // Keeps the style's own right margin and drops the other three.
    const QMargins m = gridLayout->contentsMargins();
    gridLayout->setContentsMargins(0, 0, m.right(), 0);

    // The display area: the display, the mode indicators, the editor key
    // and the angle indicators.
    display_area_frame = frame(CalcFaceFrame, "display_area_frame", QFrame::Box);
    display_area_frame->setFrameShadow(QFrame::Plain);
    display_area_frame->setLineWidth(1);
    horizontalLayout = new QHBoxLayout(display_area_frame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(4, 0, 4, 0);

    verticalLayout_2 = new QVBoxLayout;
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    // This expanding spacer and its twin under the display share the spare height, which keeps the
    // display centred.
    verticalLayout_2->addItem(new QSpacerItem(20, 2, QSizePolicy::Minimum, QSizePolicy::Expanding));
    display_frame = frame(display_area_frame, "display_frame", QFrame::Box);
    display_frame->setFrameShadow(QFrame::Plain);
    display_frame->setLineWidth(2);
    verticalLayout = new QVBoxLayout(display_frame);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(2);
    verticalLayout->setContentsMargins(4, 4, 4, 4);
    display_text = new QLabel(display_frame);
    display_text->setObjectName(QStringLiteral("display_text"));
    // With a fixed size, a longer or shorter number never shifts the indicators beside it.
    display_text->setFixedSize(171, 21);
    display_text->setStyleSheet(QStringLiteral("background-color: white"));
    display_text->setFrameShape(QFrame::WinPanel);
    display_text->setFrameShadow(QFrame::Sunken);
    display_text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display_text->setText(QStringLiteral("0.0"));
    verticalLayout->addWidget(display_text);
    verticalLayout_2->addWidget(display_frame);
    verticalLayout_2->addItem(new QSpacerItem(20, 2, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout->addLayout(verticalLayout_2);

    mode_layout = new QVBoxLayout;
    mode_layout->setObjectName(QStringLiteral("mode_layout"));
    mode_layout->setSpacing(2);
    mode_layout->setContentsMargins(0, 0, 0, 4);
    // The starting pictures must agree with MacroCalculator's starting flags: calculator mode on,
    // trace not shown.
    calc_mode = indicator(display_area_frame, "calc_mode", ModeButtonSize, ModePictureSize, "calc_mode_on.png");
    trace_mode = indicator(display_area_frame, "trace_mode", ModeButtonSize, ModePictureSize, "trace_mode.png");
    run_mode = indicator(display_area_frame, "run_mode", ModeButtonSize, ModePictureSize, "run_mode.png");
    mode_layout->addWidget(calc_mode);
    mode_layout->addWidget(trace_mode);
    mode_layout->addWidget(run_mode);
    horizontalLayout->addLayout(mode_layout);

    program_layout = new QVBoxLayout;
    program_layout->setObjectName(QStringLiteral("program_layout"));
    program_layout->setSpacing(4);
    edit_program = new QPushButton(QStringLiteral("Edit Program"), display_area_frame);
    edit_program->setObjectName(QStringLiteral("edit_program"));
    edit_program->setStyleSheet(kKeyStyle);
    edit_program->setFocusPolicy(Qt::NoFocus);
    edit_program->setAutoDefault(false);
    program_layout->addWidget(edit_program);
    horizontalLayout_2 = new QHBoxLayout;
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    degMode = indicator(display_area_frame, "degMode", AngleButtonSize, AngleButtonSize, "Deg_on.png");
    radMode = indicator(display_area_frame, "radMode", AngleButtonSize, AngleButtonSize, "Rad_off.png");
    // A tool button with an icon shows only the icon by default, so the dots stay out of sight.
    degMode->setText(QStringLiteral("..."));
    radMode->setText(QStringLiteral("..."));
    horizontalLayout_2->addWidget(degMode);
    horizontalLayout_2->addWidget(radMode);
    program_layout->addLayout(horizontalLayout_2);
    horizontalLayout->addLayout(program_layout);
    // Takes rows 0 and 1 and columns 0 to 9. Column 10 stays free beside it, while a key in
    // columns 1 to 9 has to start at row 2 or lower to avoid an overlap.
    gridLayout->addWidget(display_area_frame, 0, 0, 2, 10);

    // The keys. Column 0 holds only spacers.
    for (int row = 2; row <= 5; ++row)
        gridLayout->addItem(new QSpacerItem(2, 13, QSizePolicy::Ignored, QSizePolicy::Minimum), row, 0);
    gridLayout->setColumnMinimumWidth(0, 1);
    // An empty column would otherwise shrink to nothing; the minimum holds its place. A column
    // with a plain key is wider anyway, since the key is 41 pixels.
    for (int column = 1; column <= 10; ++column)
        gridLayout->setColumnMinimumWidth(column, 32);
    for (int row = 1; row <= 5; ++row)
        gridLayout->setRowMinimumHeight(row, 20);

    TraceFrame = frame(CalcFrame, "TraceFrame", QFrame::NoFrame);
    verticalLayout_5 = new QVBoxLayout(TraceFrame);
    verticalLayout_5->setObjectName(QStringLiteral("verticalLayout_5"));
    progTrace = new QListWidget(TraceFrame);
    progTrace->setObjectName(QStringLiteral("progTrace"));
    progTrace->setMinimumSize(80, 160);
    progTrace->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    // A focused list would take the arrow keys for itself instead of leaving them to the window.
    progTrace->setFocusPolicy(Qt::NoFocus);
    progTrace->setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalLayout_5->addWidget(progTrace);
    sst_rs_layout = new QHBoxLayout;
    sst_rs_layout->setObjectName(QStringLiteral("sst_rs_layout"));
    const QMargins s = sst_rs_layout->contentsMargins();
    sst_rs_layout->setContentsMargins(2, s.top(), 2, s.bottom());
    verticalLayout_5->addLayout(sst_rs_layout);

    // Needs both frames and the grid to exist already. A negative row marks a trace key: it gets
    // TraceFrame as parent and is left out of the grid, to be placed after the loop.
    for (int i = 0; i < MacroKeyTable::KeyCount; ++i) {
        const MacroKeyEntry &entry = MacroKeyTable::entry(i);
        const bool inTrace = entry.row < 0;
        keys[i] = keyButton(inTrace ? static_cast<QWidget *>(TraceFrame) : CalcFaceFrame, entry);
        // Tested before inTrace, so this entry must carry a real grid row. Placed at row 3, for
        // example, it would cover rows 3 and 4, and no other key could use row 4 of that column.
        if (entry.key == -1)
            gridLayout->addWidget(keys[i], entry.row, entry.column, 2, 1, Qt::AlignHCenter);
        else if (!inTrace)
            gridLayout->addWidget(keys[i], entry.row, entry.column);
    }
    // Looks the stepping keys up by number, so it must follow the loop. The expanding spacer
    // between them pushes one to each edge.
    sst_rs_layout->addWidget(key(-6), 0, Qt::AlignLeft);
    sst_rs_layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    sst_rs_layout->addWidget(key(-7), 0, Qt::AlignRight);

    horizontalLayout_3->addWidget(CalcFaceFrame);
    horizontalLayout_3->addWidget(TraceFrame);
    verticalLayout_4->addWidget(CalcFrame);

    // Shares the vertical layout with CalcFrame, so hiding either frame gives its room to the
    // other. Neither is hidden here; that choice is left to the caller.
    EditorFrame = frame(window, "EditorFrame", QFrame::NoFrame);
    verticalLayout_3 = new QVBoxLayout(EditorFrame);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    programEditor = new editor_area(editor_area::LineNumbers, QString(), EditorFrame);
    programEditor->setObjectName(QStringLiteral("programEditor"));
    // Limits the window's width only while the editor frame is visible, because layouts ignore
    // hidden widgets.
    programEditor->setMinimumWidth(500);
    verticalLayout_3->addWidget(programEditor);
    ok_cancel = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, EditorFrame);
    ok_cancel->setObjectName(QStringLiteral("ok_cancel"));
    verticalLayout_3->addWidget(ok_cancel);
    verticalLayout_4->addWidget(EditorFrame);
}
