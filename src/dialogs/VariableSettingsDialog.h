#pragma once

#include "plot/PlotSettings.h"

#include <QColor>
#include <QDialog>
#include <QVector>

class ColorCombo;
class LineStyleCombo;
class LineWidthCombo;
class MarkerSizeCombo;
class MarkerTypeCombo;
class Plot;
class QCheckBox;
class QListWidget;
class QPushButton;
class ShowMarkersCombo;
class VariablePatternCombo;

// "Variable Settings": the marker, fill, line, fit line and drop lines of
// the 99 plotted variables of one plot, or of the settings for new plots
// when there is no plot. The user selects rows; each control shows the
// value all selected variables share (nothing where they differ) and an
// edit goes to every selected variable of the working copy. Preview puts
// the working copy on the plot; Cancel after a preview puts the untouched
// backup back. The result is 2 after OK, 2 after Cancel that undid a
// preview (the plot must be redrawn) and -1 after a plain Cancel.
class VariableSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    // The fields an edit, the common value and a refresh address.
    enum Field {
        FillPattern = 1, MarkerType, MarkerCount, LineColor, LineStyle, LineWidth, MarkerMode, MarkerSize,
        FitColor, FitStyle, FitWidth, XDropStyle, XDropWidth, XDropColor, YDropStyle, YDropWidth, YDropColor,
        FillColor
    };
    static constexpr int RowCount = VariableSettings::MaxVariables;

    // The palette is used only without a plot (the plot's own is taken
    // otherwise); empty means the program's built-in colours.
    VariableSettingsDialog(PlotSettings *settings, int *result, int initialVariable, Plot *plot,
                           QWidget *parent = nullptr, const QVector<QColor> &palette = QVector<QColor>());
    ~VariableSettingsDialog() override;

    const PlotSettings &workingSettings() const { return m_working; }
    // The value all selected variables share in a field, -1 where they
    // differ; with enabled false the field cannot be edited now.
    int commonValue(int field, bool *enabled = nullptr) const;

public slots:
    void accept() override;
    void reject() override;
    void doMarkerChanged(int value);
    void doMarkerSizeChanged(int value);
    void doMarkerTypeChanged(int value);
    void doMarkerNumChanged(int value);
    void doFillPatternChanged(int value);
    void doLineStyleChanged(int value);
    void doLineWidthChanged(int value);
    void doLineColorChanged(int value);
    void doFillColorChanged(int value);
    void doFitLineStyleChanged(int value);
    void doFitLineWidthChanged(int value);
    void doFitLineColorChanged(int value);
    void doFitLinkToVarColorClicked(bool on);
    void doXDropLineStyleChanged(int value);
    void doXDropLineWidthChanged(int value);
    void doXDropLineColorChanged(int value);
    void doYDropLineStyleChanged(int value);
    void doYDropLineWidthChanged(int value);
    void doYDropLineColorChanged(int value);
    void doDropLinkToVarColorClicked(bool on);
    void doVariableListSelectionChanged();
    void doSetDefaultsClicked();
    void doPreviewClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void nameRowsAfterColumns();
    void connectControls();
    // The selected rows that stand for a variable of the working copy, in
    // row order.
    QVector<int> selectedVariables() const;
    bool fieldLocked(int field) const;
    void setField(int field, int value);
    void refreshField(int field);
    void refreshShowMarkers();
    void refreshAll();

    PlotSettings *m_settings;
    int *m_result;
    int m_initialVariable;
    Plot *m_plot;
    bool m_hasPlot;
    bool m_previewed = false;
    bool m_updating = false;
    PlotSettings m_backup;
    PlotSettings m_working;
    QVector<QColor> m_palette;

    QListWidget *m_list = nullptr;
    MarkerTypeCombo *m_marker = nullptr;
    MarkerSizeCombo *m_size = nullptr;
    ShowMarkersCombo *m_showMarkers = nullptr;
    VariablePatternCombo *m_pattern = nullptr;
    LineStyleCombo *m_lineStyle = nullptr;
    LineWidthCombo *m_lineWidth = nullptr;
    ColorCombo *m_lineColor = nullptr;
    ColorCombo *m_fillColor = nullptr;
    LineStyleCombo *m_fitStyle = nullptr;
    LineWidthCombo *m_fitWidth = nullptr;
    ColorCombo *m_fitColor = nullptr;
    QCheckBox *m_fitLink = nullptr;
    LineStyleCombo *m_xDropStyle = nullptr;
    LineWidthCombo *m_xDropWidth = nullptr;
    ColorCombo *m_xDropColor = nullptr;
    LineStyleCombo *m_yDropStyle = nullptr;
    LineWidthCombo *m_yDropWidth = nullptr;
    ColorCombo *m_yDropColor = nullptr;
    QCheckBox *m_dropLink = nullptr;
    QPushButton *m_defaults = nullptr;
    QPushButton *m_preview = nullptr;
    QPushButton *m_ok = nullptr;
};
