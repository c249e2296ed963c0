#pragma once

#include "calc/FunctionPlotSettings.h"

#include <QDialog>

#include <memory>

struct FunctionPlotForm;

// The modal "Function Plot" dialog: Y as a formula of X, the X range, the
// number of points and the angle mode, for a new function plot or to
// redraw the current one. The formula is checked before the dialog closes.
// A second page shows the four fields as text in an editor, to be edited,
// printed or pasted as a whole.
//
// It edits a working copy of the caller's record and writes it back only
// when accepted through New Plot (choice 1) or Replot (choice 0); a
// rejected dialog leaves the record and the choice as they were. Both must
// outlive the dialog.
class FunctionPlotDialog : public QDialog
{
    Q_OBJECT
public:
    // What the choice becomes.
    static constexpr int ReplotChoice = 0;
    static constexpr int NewPlotChoice = 1;

    FunctionPlotDialog(FunctionPlotSettings *settings, int *choice, bool replotAllowed, QWidget *parent = nullptr);
    ~FunctionPlotDialog() override;

    // Reads the fields into the working copy and checks the formula; true
    // on error (its message has been shown).
    bool validate();
    // The formula, X min, X max and points, one a line.
    QString settingsText() const;
    // Up to four lines, trimmed, into the formula, X min, X max and points
    // fields; an empty line leaves its field alone.
    void applySettingsText(const QString &text);
    const FunctionPlotSettings &workingCopy() const { return m_work; }
    bool textPageShown() const { return m_textPageShown; }

    const FunctionPlotForm &form() const { return *m_form; }

public slots:
    void accept() override;
    void doNewPlot();
    void doReplot();
    void showTextPage();
    // Leaves the text page, applying its text or not.
    void closeTextPage(bool apply);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void acceptWithChoice(int choice);

    std::unique_ptr<FunctionPlotForm> m_form;
    FunctionPlotSettings m_work;
    FunctionPlotSettings *m_settings;
    int *m_choice;
    bool m_replotAllowed;
    bool m_textPageShown = false;
};
