#pragma once

class QFrame;
class QHBoxLayout;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;
class QWidget;
class editor_area;

// The controls of the formula entry window, named by their object names.
// The window owns the widgets through Qt's parent chain; this only names
// them.
struct FormulaEntryForm
{
    static constexpr int FormulaButtonCount = 8;

    // Builds every control into the window and sets the texts.
    void setupUi(QWidget *window);

    QHBoxLayout *formulaMainLayout = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    editor_area *editorArea = nullptr;
    QHBoxLayout *fButtonLayout = nullptr;
    QToolButton *noteButton = nullptr;
    // f1Button to f8Button.
    QPushButton *fButtons[FormulaButtonCount] = {};
    QVBoxLayout *verticalLayout_4 = nullptr;
    QFrame *degRadFrame = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QRadioButton *degreeButton = nullptr;
    QRadioButton *radianButton = nullptr;
    QPushButton *helpButton = nullptr;
    QPushButton *runButton = nullptr;
};
