#pragma once

#include "data/CurveFitSettings.h"
#include "fit/FitDataRef.h"

#include <QDialog>
#include <QPointer>
#include <QVector>

#include <functional>
#include <memory>

class ColumnHeaderProxyStyle;
class FitResultCommands;
class Plot;
class QDialogButtonBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;

// "Curve Fit Selections": the plotted Y variables of a plot (at most 99),
// each with a check box. On OK a checked variable whose row was changed
// gets a fit record of the dialog's kind on its column (new, or with new
// settings), a checked one left alone keeps its record and results, and an
// unchecked one loses the record it had, with its plot items. The view
// cell of a variable that has a fit of the kind opens its result commands.
class CurveFitDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MaxRows = 99;

    // Runs the menu of a fitted row's result commands at a global position;
    // a test puts its own in place of exec() (an empty one brings exec()
    // back).
    using MenuRunner = std::function<void(QMenu *menu, const QPoint &globalPos)>;
    static void setMenuRunner(MenuRunner runner);

    // changed is the caller's flag: OK sets it when a record was made or
    // given new settings (and leaves it false otherwise).
    CurveFitDialog(Plot *plot, int fitKind, bool *changed, QWidget *parent = nullptr);
    ~CurveFitDialog() override;

    Plot *plot() const;
    int fitKind() const { return m_kind; }
    int rowCount() const { return m_rowCount; }
    const FitDataRef &variable(int row) const { return m_rows.at(row).variable; }
    bool hasFit(int row) const { return m_rows.at(row).hasFit; }
    bool isTouched(int row) const { return m_rows.at(row).touched; }
    const CurveFitSettings &rowSettings(int row) const { return m_rows.at(row).settings; }
    bool weightsData() const { return m_weightData; }
    int rememberedOrder() const { return m_rememberedOrder; }
    int rememberedSmoothing() const { return m_rememberedSmoothing; }
    QTableWidget *variableTable() const { return m_table; }

    // The result commands of a fitted row, at its view cell; the kind
    // decides which are offered.
    void showFitMenu(int row);

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void accept() override;
    void doDefineFunction();
    void doDeselect();
    void doSelectAll();
    void doVariableCellChanged(int row, int column);
    void doVariableCellPressed(int row, int column);
    // The result commands (FitResultCommands) of row which; a row without a
    // fit beeps.
    void doViewResults(int which);
    void doCopyParamToClip(int which);
    void doCopyParamToCalc(int which);
    void doCopyFitToDataWindow(int which);
    void doCopyResidualsToDataWindow(int which);
    void doCopyConfToDataWindow(int which);
    void doCopyPredictedToDataWindow(int which);

private:
    struct Row
    {
        FitDataRef variable;
        int number = 0;   // the variable's number on the plot
        QString name;
        bool hasFit = false;
        bool touched = false;
        CurveFitSettings settings;
    };

    void setupUi();
    void fillVariableTable();
    void sizeToRows();
    void chooseWeightColumn(int row);
    bool shiftHeld() const;
    // The row of a cell signal within the listed rows; -1 when none.
    int clampedRow(int row) const;
    // Runs a result command on a row with a fit; beeps for one without.
    void runResultCommand(int which, void (FitResultCommands::*command)());

    QPointer<Plot> m_plot;
    int m_kind;
    bool *m_changed;
    bool m_isGeneral = false;
    bool m_weightData = false;
    int m_rememberedOrder = 2;
    int m_rememberedSmoothing = 666;
    int m_rowCount = 0;
    bool m_updating = false;
    QVector<Row> m_rows;
    std::unique_ptr<ColumnHeaderProxyStyle> m_headerStyle;

    QLabel *m_fitLabel = nullptr;
    QPushButton *m_defineButton = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_deselectButton = nullptr;
    QPushButton *m_selectButton = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
