#pragma once

#include <QDialog>

class QCheckBox;
class QTimer;

// The "Save Changes" question of quitting: which kinds of unsaved work to
// save (data, plots, layout, macros, script, style) before the program
// ends. OK writes the check boxes back into the caller's six flags, None
// clears them all; both accept. Cancel leaves the flags alone and rejects.
//
// A dialog left alone answers by itself after the time-out, as Cancel: the
// program keeps running and nothing is lost.
class ExitDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 60000;
    enum Kind { Data, Plots, Layout, Macros, Script, Style, KindCount };

    // saveKinds: six flags owned by the caller, in the order of Kind.
    ExitDialog(bool *saveKinds, QWidget *parent = nullptr, int timeoutMs = DefaultTimeoutMs);
    ~ExitDialog() override;

    QCheckBox *checkBox(int kind) const;
    bool timedOut() const { return m_timedOut; }

public slots:
    void accept() override;
    void noneClicked();
    void handleExitTimeout();
    void toggleData();
    void togglePlots();
    void toggleLayout();
    void toggleMacros();
    void toggleScript();
    void toggleStyle();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toggle(int kind);

    struct Form;
    Form *ui = nullptr;
    bool *m_saveKinds = nullptr;
    QTimer *m_timer = nullptr;
    bool m_timedOut = false;
};
