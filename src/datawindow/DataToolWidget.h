#pragma once

#include "datawindow/DataTool.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class DataWindow;
class QHBoxLayout;

// The row of thirteen tool buttons of a data window, keyed 0 and 2 to 13
// (key 1 is not used). Most buttons trigger the application's action of
// their command, so that a button does exactly what the menu does; the
// note and plot-update buttons act on the window directly.
class DataToolWidget : public QWidget
{
    Q_OBJECT
public:
    // Key 0's pictures, without and with note text.
    static const DataToolIcons NoteIcons;
    static const DataToolIcons NoteTextIcons;

    DataToolWidget(DataWindow *dataWindow, QWidget *parent = nullptr);
    ~DataToolWidget() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The button of a key; null for a key without one.
    DataTool *tool(int key) const { return tools.value(key); }
    // The keys in the order of the strip.
    static QVector<int> keys();
    // The action a key's button triggers; -1 for the two that act on the
    // window themselves.
    static int actionOfKey(int key);

    // Button 0 shows whether the note holds text.
    void EditTextModified(bool hasText);
    // Nothing for a key without a button.
    void setToolEnabled(int key, bool enabled);

public slots:
    void doEditText();
    void doPlotUpdate();
    void doInspector();
    void doInsertColumn();
    void doAppendColumns();
    void doInsertRow();
    void doAppendRows();
    void doMask();
    void doUnMask();
    void doInvertMask();
    void doAscendingSort();
    void doDescendingSort();
    void doSummaryStats();

private:
    // Makes the window the front window (a click on a button takes no
    // focus, so it may not have activated it), then triggers the action.
    void triggerAction(int id);

    QPointer<DataWindow> dataWindow;
    qint32 toolCount = 14;
    QHash<int, DataTool *> tools;
    QHBoxLayout *layout = nullptr;
};
