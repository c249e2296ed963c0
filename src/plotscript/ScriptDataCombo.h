#pragma once

#include "plot/PlotDataSelection.h"
#include "plotscript/ScriptMenuCombo.h"

class QAction;

// The data windows of the selected group in the plot script form, "Data
// Windows": a menu of one submenu per data set of the group it holds ("X
// Set", "X2 Set", ...), each listing the open data windows with the set's
// own checked. Choosing a window says which set and which window.
class ScriptDataCombo : public ScriptMenuCombo
{
    Q_OBJECT
public:
    explicit ScriptDataCombo(QWidget *parent = nullptr);

    void setGroup(const PlotDataSelection &group) { m_group = group; }
    void clearGroup() { m_group.reset(); }
    const PlotDataSelection &group() const { return m_group; }

    // A group without data sets gives a beep and no menu.
    QMenu *buildMenu() override;

signals:
    void groupChanged(int which, int value);

public slots:
    void receiveGroupMenuTriggered(int which, QAction *action);

private:
    PlotDataSelection m_group;
};
