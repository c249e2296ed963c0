#pragma once

#include "plotscript/PlotScriptRecord.h"

#include <QVector>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class ScriptDataCombo;
class ScriptTemplateCombo;

// The form of the plot script window: it holds one plot script and edits
// it. The template (a gallery type or a plot window), the data groups (one
// plot each, chosen in the plot selection dialog in its script mode,
// repeated across a window's columns, their data windows re-pointed), the
// titles and legends, printing and saving, and Run. Every change of the
// script says scriptModified.
//
// Data windows and plot windows are named by id and looked up in the
// window register at every use, so a window that closes meanwhile is
// simply not found.
class PlotScriptWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PlotScriptWidget(QWidget *parent = nullptr);
    ~PlotScriptWidget() override;

    const PlotScriptRecord &scriptRecord() const { return m_record; }
    // Takes a copy of the record (all of it), re-maps its data windows
    // with remap (remapGroupWindows) and refreshes the controls.
    void setScriptRecord(const PlotScriptRecord &record, bool remap);
    // The record at its defaults with the prefix "Prefix"; the caller
    // refreshes the controls.
    void resetScript();
    // The template is a plot window that exists.
    bool hasValidTemplate() const;
    int templateWindowId() const { return m_record.templateWindowId; }
    // The template is the plot window with that id, and it exists.
    bool usesTemplateWindow(int plotWindowId) const;
    // Runs the script (runPlotScript) with the form as the dialogs'
    // parent; true when it did not run through.
    bool runScript(bool interactive);

    // The controls show the record; then the state is updated.
    void refreshControls();
    // One line per group: "Group n", and the group's title in double
    // quotes when it has one. The current row stays where it can.
    void refillGroupList();
    // Each data window the groups name, in the order of first use, is
    // given the front data window, then each next the one behind the one
    // given before (the last again when none is left); only while a data
    // window exists.
    void remapGroupWindows();
    // Edits group index, or appends one (-1, or out of range): the
    // template must be chosen first (its menu opens otherwise). Appending
    // proposes the group after the last two; Repeat appends the series
    // until it runs out. True when the group list must be refilled.
    bool editGroup(int index);
    // The group after selection, from the step between the record's
    // second-to-last group and selection, column by column; no column
    // beyond its window's last. True, with selection emptied, when no next
    // group can be made: fewer than two groups, groups of another shape, a
    // window gone, no column that moves, a column cut at the window's end.
    bool nextRepeatGroup(PlotDataSelection &selection) const;
    // The plot selection dialog in script mode over the front visible data
    // window and those behind it: -1 cancelled (or no data window, with a
    // beep), 0 OK, 1 Repeat. proposal enables Repeat.
    int selectGroupColumns(int templateType, PlotDataSelection &selection, bool proposal);
    // The next state update re-maps the groups (no data window was found).
    bool needsRemap() const { return m_needsRemap; }
    // Whether a change to the controls is the form's own.
    bool isUpdating() const { return m_updating; }

signals:
    void scriptModified();

public slots:
    void doRunScript();
    void doTemplateChanged(int value, bool isPlotTemplate, int refId);
    void doGroupDataChanged(int grpIndex, int winId);
    void doAddGroup();
    void doClearAll();
    void doChangeCurrentGroup();
    void doRemoveCurrentSelection();
    void doSetTitles();
    void doSetLegends();
    void doAutoPrintClicked(bool on);
    void doAutoSaveClicked(bool on);
    void doPrefixChanged(const QString &text);
    void doPrintComboChanged(int index);
    void doSaveComboChanged(int index);
    // Enables the controls and repairs the groups' data windows.
    void updateScriptState();
    void doItemDoubleClicked(QListWidgetItem *current);

private:
    void buildForm();
    void makeConnections();
    // The selected rows of the group list in ascending order.
    QVector<int> selectedRows() const;
    // Edits the group of a row (Change, double-click), clamped to the list.
    void editRow(int row);
    // Refill and state update after an edit that changed the lines.
    void afterEdit(bool refill);
    // The texts as lines in the plain-text editor; false when cancelled.
    bool editTexts(QVector<QString> &texts, int titleText);

    PlotScriptRecord m_record;
    bool m_updating = false;
    bool m_needsRemap = false;

    ScriptTemplateCombo *templateCombo = nullptr;
    ScriptDataCombo *dataCombo = nullptr;
    QCheckBox *autoPrintCheckBox = nullptr;
    QComboBox *printCombo = nullptr;
    QCheckBox *autoSaveCheckBox = nullptr;
    QComboBox *saveCombo = nullptr;
    QLabel *prefixLbl = nullptr;
    QLineEdit *prefixEditor = nullptr;
    QListWidget *groupList = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *changeButton = nullptr;
    QPushButton *removeButton = nullptr;
    QPushButton *clearAllButton = nullptr;
    QPushButton *setTitlesButton = nullptr;
    QPushButton *setLegendButton = nullptr;
    QPushButton *runButton = nullptr;
};
