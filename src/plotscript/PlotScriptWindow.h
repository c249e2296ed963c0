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
    // The template's plot-window id, -1 when there is none.
    int templateWindowId() const { return m_templateWindowId; }
    void setTemplateWindowId(int plotWindowId) { m_templateWindowId = plotWindowId; }

    // The script the window holds; a script statement's file option takes
    // a copy of it once the named document is open.
    const PlotScriptRecord &scriptRecord() const { return m_record; }
    void setScriptRecord(const PlotScriptRecord &record) { m_record = record; }

    bool okToClose() override;
    bool doSave() override;
    bool doSaveAs() override;

private:
    int m_templateWindowId = -1;
    PlotScriptRecord m_record;
};
