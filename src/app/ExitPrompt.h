#pragma once

class QWidget;

// The quit path's question about unsaved work. The program's own prompt
// runs the Exit dialog modally; tests install one that answers from a
// script without a modal box.
class ExitPrompt
{
public:
    virtual ~ExitPrompt();

    // saveKinds: six flags (data, plots, layout, macros, script, style)
    // that the question starts from and writes back when it is confirmed.
    // True to go on quitting, false when the user cancelled (saveKinds
    // unchanged).
    virtual bool askWhatToSave(bool *saveKinds, QWidget *parent);

    // How long the dialog waits for an answer before it gives up as Cancel.
    int timeoutMs = 60000;
};
