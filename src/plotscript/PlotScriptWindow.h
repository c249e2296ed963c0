#pragma once

#include "core/WindowBase.h"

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

    bool okToClose() override;
    bool doSave() override;
    bool doSaveAs() override;

private:
    int m_templateWindowId = -1;
};
