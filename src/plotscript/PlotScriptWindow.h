#pragma once

#include "core/WindowBase.h"
#include "plotscript/PlotScriptRecord.h"

// The one plot script window, which builds a series of plots from a
// template plot window. Closing it only hides it.
class PlotScriptWindow : public WindowBase
{
    Q_OBJECT
public:
    explicit PlotScriptWindow(QWidget *parent = nullptr);
    ~PlotScriptWindow() override;

    // Whether the script uses the plot window with that id as its template.
    bool usesTemplateWindow(int plotWindowId) const;
    // The template's plot-window id while that window exists, else -1.
    int templateWindowId() const;
    // Makes that plot window the template (-1: a gallery type again).
    void setTemplateWindowId(int plotWindowId);
    // The template is a plot window that still exists.
    bool hasValidTemplate() const;

    // The script the window holds; a script statement's file option takes
    // a copy of it once the named document is open.
    const PlotScriptRecord &scriptRecord() const { return m_record; }
    // Replaces the script. remap: the groups' data windows are those of
    // the run that wrote them, to be found again among the open ones.
    void setScriptRecord(const PlotScriptRecord &record, bool remap = false);
    // An empty script with the default prefix.
    void resetScript();
    // Before a file replaces the script: a modified script is saved or
    // discarded as the user chooses; false when the caller must stop.
    bool confirmReplace();

    bool okToClose() override;
    bool doSave() override;
    bool doSaveAs() override;

private:
    PlotScriptRecord m_record;
};
