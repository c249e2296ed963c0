#pragma once

#include "calc/CalculatorEqn.h"

#include <QDialog>

class CalcEqnList;
class Calculator;
class QCheckBox;
class QDialogButtonBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class editor_area;

// The "Show Macros" dialog: the named macros of the library to reorder (by
// dragging), rename, add, duplicate, remove, edit as program text and
// exchange with the calculator. Every row holds its own copy of its macro;
// only OK writes the rows back to the library. Copy to Calculator acts at
// once and is not undone by Cancel.
class MacroList : public QDialog
{
    Q_OBJECT
public:
    // The role of a row's macro copy, a QVariant of meta-type "CalculatorEqn".
    static constexpr int MacroRole = Qt::UserRole + 2;
    // The library holds no more macros than this.
    static constexpr int MaximumMacros = 100;

    MacroList(CalcEqnList &library, Calculator &calculator, QWidget *parent = nullptr);
    ~MacroList() override;

    // Adds a row holding macro before the row at position (-1, or at or past
    // the end, appends; a negative position counts as 0) and makes it
    // current. A 101st row beeps and is not added.
    void insertMacro(const CalculatorEqn &macro, int position);
    // The row of the current item when it is selected, else -1.
    int currentMacroRow() const;
    // The copy a row holds; an empty macro for a row holding something else.
    CalculatorEqn macroAtRow(int row) const;
    bool isEditingMacro() const { return m_editingMacro; }

    QListWidget *macroList() const { return m_macroList; }
    QLineEdit *nameEdit() const { return m_nameEdit; }
    editor_area *editorArea() const { return m_editorArea; }
    QCheckBox *degreeModeBox() const { return m_degreeMode; }

public slots:
    void newEqn();
    void duplicateEqn();
    void removeEqn();
    void editEqn();
    void AddCalcEqn();
    void CopyToCalc();
    void nameEditFinished();
    void selectionChanged();
    void currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void editAreaOK();
    void editAreaCancel();
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void fillMacroList();
    // A name typed but not yet committed is committed first.
    void commitPendingName();
    void showList();

    CalcEqnList &m_library;
    Calculator &m_calculator;
    bool m_editingMacro = false;
    int m_editedRow = 0;

    QFrame *m_editorFrame = nullptr;
    QFrame *m_macroFrame = nullptr;
    editor_area *m_editorArea = nullptr;
    QCheckBox *m_degreeMode = nullptr;
    QDialogButtonBox *m_editOkCancel = nullptr;
    QLabel *m_fileNameLabel = nullptr;
    QListWidget *m_macroList = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QPushButton *m_addMacro = nullptr;
    QPushButton *m_duplicateMacro = nullptr;
    QPushButton *m_deleteMacro = nullptr;
    QPushButton *m_editMacro = nullptr;
    QPushButton *m_toCalculator = nullptr;
    QPushButton *m_fromCalculator = nullptr;
    QDialogButtonBox *m_okCancel = nullptr;
};
