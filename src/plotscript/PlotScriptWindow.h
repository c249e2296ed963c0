#pragma once

#include "core/WindowBase.h"
#include "plotscript/PlotScriptRecord.h"

#include <QSize>

class PlotScriptWidget;

// The one plot script window: the plot script form, which builds a series
// of plots from a template. The application makes it at start-up and keeps
// it to the end; closing it only hides it, and the script stays.
class PlotScriptWindow : public WindowBase
{
    Q_OBJECT
public:
    static constexpr QSize FirstSize{440, 350};
    // The first place is this far above the bottom of the available area
    // (and the margins below it).
    static constexpr int FirstPlaceAboveBottom = 300;

    explicit PlotScriptWindow(QWidget *parent = nullptr);
    ~PlotScriptWindow() override;

    PlotScriptWidget *widget() const { return m_widget; }
    const PlotScriptRecord &scriptRecord() const;
    // The form takes the record. remap: the groups' data windows are those
    // of the run that wrote them, to be found again among the open ones.
    void setScriptRecord(const PlotScriptRecord &record, bool remap = false);
    // The template plot window exists.
    bool hasValidTemplate() const;

    // Whether the script's template is the plot window with that id, and it
    // exists.
    bool usesTemplateWindow(int plotWindowId) const;
    // The template's plot-window id while that window exists, else -1.
    int templateWindowId() const;
    // The plot window with that id (its type the template's) becomes the
    // template; an id of no plot window makes the template a gallery type
    // again.
    void setTemplateWindowId(int plotWindowId);

    // The script back to its defaults (prefix "Prefix"), the controls with
    // it: what a script document that could not be read leaves.
    void resetScript();
    // Before a script document replaces the script: a modified script is
    // saved, discarded or kept as the window's close option (or the
    // question "Save changes in ..." with Save, Discard and Cancel) says.
    // True lets the replacement go on; a failed or cancelled save keeps
    // the script.
    bool confirmReplace();

    // Hides the window (and answers false): the close box never ends it.
    bool okToClose() override;
    void adjustMenuState() override;

public slots:
    // 20 pixels from the right edge of the available area and 300 above
    // its bottom, the margins below (tripled with a main window), unless a
    // remembered place lies on the screen.
    void adjustWindowPosition(bool resetPosition = false) override;
    bool doClose(bool withoutSaving = false) override;
    bool doSave() override;
    bool doSaveAs() override;
    void doRename(QString newName = QString()) override;
    // A plot script has nothing to undo, cut, copy, paste, clear or select
    // as a whole: these do nothing (the menus have them off).
    void doUndo() override {}
    void doRedo() override {}
    void doCut(bool) override {}
    void doCopy(bool) override {}
    void doPaste(bool) override {}
    void doClear(bool) override {}
    void doSelectAll() override {}
    // Moves are not remembered here.
    void receiveWindowPositionMove() override {}
    void receiveScriptModified();

protected:
    // Ctrl+A that no child control takes adds a group, as Add does.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    PlotScriptWidget *m_widget = nullptr;
    bool m_placeOnFirstShow = true;
};
