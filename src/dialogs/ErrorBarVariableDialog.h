#pragma once

#include "plot/EBar.h"

#include <QDialog>
#include <QStringList>
#include <QVector>

#include <memory>

class ColumnHeaderProxyStyle;
class NoFocusCheckBoxDelegate;
class Plot;
class PlotDataSelection;
class QDialogButtonBox;
class QPushButton;
class QTableWidget;

// "Error Bar Variables": the plot's variables in a table with a check
// column per error bar (only "Y Err" for the types whose variables have no
// X bar), turning each bar on and off; checking a bar opens its settings
// at once. Works on a copy of the plot's error bars, which replaces them
// only on OK, so Cancel discards everything, the settings accepted in
// between included. When the plot has no variable to list, the dialog says
// so (message 129) and exec() answers Rejected without showing anything.
class ErrorBarVariableDialog : public QDialog
{
    Q_OBJECT
public:
    // What the table lists, found in the plot's data selection.
    struct Variables
    {
        QStringList names;
        QVector<int> bars;       // the variable's number, its EBar's index
    };

    ErrorBarVariableDialog(Plot *plot, QWidget *parent = nullptr);
    ~ErrorBarVariableDialog() override;

    // The plotted variables of the selection whose windows still exist, at
    // most 99 and no more than there are error bars: each EBar listed takes
    // its window's id, and its column words are completed (no column
    // chosen becomes the column after the variable's own) and brought
    // inside the window.
    static Variables collectVariables(const PlotDataSelection &selection, int plotType, QVector<EBar> &bars);
    // Whether the plot type's variables have only a Y error bar.
    static bool takesOnlyYErrorBars(int plotType);

    bool hasVariables() const { return !m_variables.bars.isEmpty(); }
    const QVector<EBar> &workingBars() const { return m_bars; }
    int checkColumnCount() const { return m_checkColumns; }

    int exec() override;

public slots:
    void accept() override;
    void doDeselect(bool checked = false);
    void doVariableCellChanged(int row, int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void fillTable();
    void sizeToRows();

    Plot *m_plot;
    QVector<EBar> m_bars;
    Variables m_variables;
    int m_checkColumns = 2;
    bool m_updating = false;

    QTableWidget *m_table = nullptr;
    QPushButton *m_deselect = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    NoFocusCheckBoxDelegate *m_checkDelegate = nullptr;
    std::unique_ptr<ColumnHeaderProxyStyle> m_headerStyle;
};
