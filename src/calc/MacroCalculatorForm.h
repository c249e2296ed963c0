#pragma once

#include "calc/MacroKeyTable.h"

class QDialogButtonBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;
class editor_area;

// The controls of the macro calculator window, named by their object
// names. The window owns the widgets through Qt's parent chain; this only
// names them.
struct MacroCalculatorForm
{
    // Builds every control into the window.
    void setupUi(QWidget *window);

    // The key of a key number; null when no key has it.
    QPushButton *key(int number) const;

    QVBoxLayout *verticalLayout_4 = nullptr;
    QFrame *CalcFrame = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QFrame *CalcFaceFrame = nullptr;
    QGridLayout *gridLayout = nullptr;
    QFrame *display_area_frame = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QFrame *display_frame = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *display_text = nullptr;
    QVBoxLayout *mode_layout = nullptr;
    QToolButton *calc_mode = nullptr;
    QToolButton *trace_mode = nullptr;
    QToolButton *run_mode = nullptr;
    QVBoxLayout *program_layout = nullptr;
    QPushButton *edit_program = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QToolButton *degMode = nullptr;
    QToolButton *radMode = nullptr;
    QFrame *TraceFrame = nullptr;
    QVBoxLayout *verticalLayout_5 = nullptr;
    QListWidget *progTrace = nullptr;
    QHBoxLayout *sst_rs_layout = nullptr;
    QFrame *EditorFrame = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    editor_area *programEditor = nullptr;
    QDialogButtonBox *ok_cancel = nullptr;
    // In the order of MacroKeyTable.
    QPushButton *keys[MacroKeyTable::KeyCount] = {};
};
