/*
 * Edits the marker, fill, line, curve-fit and drop-line styles of a plot's variables on a working
 * copy, which reaches the caller's settings on OK or Preview. The list selection decides what is
 * shown and changed: commonValue reads the value the selected variables share, refreshField puts
 * it into a picker, and the picker's signal comes back through setField. Fields are plain numbers
 * that fieldWord maps to a stored word, so one path serves all the pickers. m_updating tells the
 * dialog's own filling of the pickers from the user's edits. Cancelling after a preview puts back
 * the settings as they were at opening.
 */
#include "dialogs/VariableSettingsDialog.h"

#include "core/AppServices.h"
#include "core/ColorPalette.h"
#include "core/DialogGeometry.h"
#include "data/Worksheet.h"
#include "dialogs/ComboWheelFilter.h"
#include "core/NamedWidget.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plotwindow/pickers/ColorCombo.h"
#include "plotwindow/pickers/LineStyleCombo.h"
#include "plotwindow/pickers/LineWidthCombo.h"
#include "plotwindow/pickers/MarkerSizeCombo.h"
#include "plotwindow/pickers/MarkerTypeCombo.h"
#include "plotwindow/pickers/ShowMarkersCombo.h"
#include "plotwindow/pickers/VariablePatternCombo.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int VariableRowText = 648;   // "Variable #"
constexpr int LineColorTitle = 271;    // "Line Color"
constexpr int FillColorTitle = 272;    // "Fill Color"
constexpr int FitColorTitle = 273;     // "Curve Fit Color"
constexpr int PickerWidth = 150;

using F = VariableSettingsDialog;

// The word of a variable that a field stands for.
qint16 &fieldWord(VariableSettings &v, int field)
{
    // The returned reference lets one switch serve both reading and writing. FillColor has no case
    // of its own: it and any number not listed end in the default. A new field therefore needs its
    // own case, or its edits would land in the fill colour.
    switch (field) {
    case F::FillPattern: return v.style.fillPattern;
    case F::MarkerType: return v.style.markerType;
    case F::MarkerCount: return v.style.markerNumber;
    case F::LineColor: return v.style.lineColor;
    case F::LineStyle: return v.style.lineStyle;
    case F::LineWidth: return v.style.lineWidth;
    case F::MarkerMode: return v.style.markerMode;
    case F::MarkerSize: return v.style.markerSize;
    case F::FitColor: return v.fitStyle.lineColor;
    case F::FitStyle: return v.fitStyle.lineStyle;
    case F::FitWidth: return v.fitStyle.lineWidth;
    case F::XDropStyle: return v.xDropStyle;
    case F::XDropWidth: return v.xDropWidth;
    case F::XDropColor: return v.xDropColor;
    case F::YDropStyle: return v.yDropStyle;
    case F::YDropWidth: return v.yDropWidth;
    case F::YDropColor: return v.yDropColor;
    default: return v.style.fillColor;
    }
}

qint16 fieldValue(const VariableSettings &v, int field)
{
    // The cast only lets a const record go through fieldWord's switch. The word is copied out on
    // return and nothing is written through the reference, so the record stays unchanged.
    return fieldWord(const_cast<VariableSettings &>(v), field);
}

// The types whose plots draw X drop lines; Y drop lines also go with the
// column and bar types whose bars rise along Y.
bool drawsXDropLines(int type)
{
    using namespace PlotType;
    switch (type) {
    case None: case Line: case Scatter: case Probability: case DoubleY: case XYProbability: case DoubleX:
    case DoubleXY: case Function: case Fill: case Bubble:
        return true;
    default:
        return false;
    }
}

bool drawsYDropLines(int type)
{
    using namespace PlotType;
    // Column and bar types answer here and have Y drop lines only. The rest follow the X rule: a
    // Line plot gets true from both functions, a Pie plot false from both.
    switch (type) {
    case Column: case HorizontalBar: case DoubleYColumn: case DoubleYBar:
        return true;
    default:
        return drawsXDropLines(type);
    }
}

// Whether a column of a selection entry names the next row: Pie plots name
// none, Box and Percentile plots every column; the X column names one only
// in the types that have none; a Bubble plot's size columns name none.
bool columnNamesRow(int type, const PlotDataSelectionEntry &entry, int slot)
{
    using namespace PlotType;
    // The tests run from the special types to the general rule, so the slot is not looked at for
    // Pie, Box or Percentile.
    if (type == Pie)
        return false;
    if (type == Box || type == Percentile)
        return true;
    // Slot 0 holds the X column in most layouts. A Line entry with three used columns names two
    // rows, from slots 1 and 2, while a Histogram's slot 0 names a row itself.
    if (slot == 0)
        return type == Histogram || type == Probability || type == Dot || type == SummaryColumn;
    // The flag counts only for Bubble plots. With X in slot 0, Y in slot 1 and a flagged size
    // column in slot 2, only slot 1 names a row.
    return !(type == Bubble && entry.columnFlag(slot));
}

// Returns the pointer with its own type, so a picker can be created, sized, named and stored in
// its member in one statement.
template <class T>
T *picker(T *w, const char *name)
{
    w->setMinimumWidth(PickerWidth);
    return named(w, name);
}

void addRow(QGridLayout *grid, const QString &text, QWidget *control)
{
    // rowCount is read once, before anything is added, so that label and control share a row. An
    // empty QGridLayout already reports one row, so the first call on a fresh grid fills row 1 and
    // leaves row 0 empty.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(text), row, 0);
    grid->addWidget(control, row, 1);
}

} // namespace

// settings, result and plot may each be null, and the dialog then skips the matching reads and
// writes. Those given must stay valid until the dialog closes, because accept and reject write
// through them. m_working is copied from m_backup, so m_backup has to be declared before it in the
// class. A plot's own palette takes precedence over the one passed in.
VariableSettingsDialog::VariableSettingsDialog(PlotSettings *settings, int *result, int initialVariable, Plot *plot,
                                               QWidget *parent, const QVector<QColor> &palette)
    : QDialog(parent)
    , m_settings(settings)
    , m_result(result)
    , m_initialVariable(initialVariable)
    , m_plot(plot)
    , m_hasPlot(plot != nullptr)
    , m_backup(settings ? *settings : PlotSettings())
    , m_working(m_backup)
    , m_palette(plot ? plot->colorPalette : palette)
{
    if (m_palette.isEmpty())
        initColorPalette(m_palette);
    setObjectName(QStringLiteral("VariableSettings"));
    setWindowTitle(tr("Variable Settings"));
    resize(488, 424);
    buildControls();
    // The dialog filters its own events, which is how eventFilter gets to see the wheel events
    // that arrive at the dialog itself.
    installEventFilter(this);
    // Comes after the resize and after the controls are built, so the fixed size above serves as
    // the starting point for the restored geometry.
    DialogGeometry::restore(this);
    m_preview->setEnabled(m_hasPlot);

    // All RowCount rows are made before any is named or selected, since nameRowsAfterColumns and
    // selectedVariables use the items without testing them for null. Rows are numbered from 1 on
    // screen and from 0 in the code.
    for (int r = 0; r < RowCount; ++r)
        m_list->addItem(appText(VariableRowText) + QString::number(r + 1));
    if (m_hasPlot)
        nameRowsAfterColumns();
    {
        m_updating = true;
        // The clamp turns an index of -1 into row 0 and one past the end into the last row. Making
        // a row current also selects it, which gives refreshAll below a selection to read.
        m_list->setCurrentRow(std::clamp(m_initialVariable, 0, RowCount - 1));
        m_fitLink->setChecked(m_working.fitLineColorLinked);
        m_dropLink->setChecked(m_working.dropLineColorLinked);
        m_updating = false;
    }
    refreshAll();
    const std::pair<ColorCombo *, QString> titles[] = {
        {m_lineColor, appMenuText(LineColorTitle)}, {m_fillColor, appMenuText(FillColorTitle)},
        {m_fitColor, appMenuText(FitColorTitle)},   {m_xDropColor, appMenuText(LineColorTitle)},
        {m_yDropColor, appMenuText(LineColorTitle)}};
    // Both drop-line pickers share the line colour title with the variable's own line picker. All
    // five get the same palette, so a stored colour index means the same colour in each.
    for (const auto &t : titles) {
        t.first->setPaletteTitle(t.second);
        t.first->setColorPalette(m_palette);
    }
    // Connected last, so that filling the list, the pickers and the palettes above cannot reach
    // the slots as if the user had made an edit.
    connectControls();
}

VariableSettingsDialog::~VariableSettingsDialog() = default;

void VariableSettingsDialog::buildControls()
{
    m_list = named(new QListWidget(this), "variableList");
    // Several rows can be selected at once, and setField then gives all of them the same value.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setMinimumSize(130, 290);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(tr("Plot Variable:"), this));
    left->addWidget(m_list);

    auto *tabs = named(new QTabWidget(this), "tabWidget");
    auto *variableTab = named(new QWidget(tabs), "variableTab");
    auto *variableGrid = new QGridLayout(variableTab);
    m_marker = picker(new MarkerTypeCombo(variableTab), "markerCombo");
    m_size = picker(new MarkerSizeCombo(variableTab), "sizeCombo");
    m_showMarkers = picker(new ShowMarkersCombo(variableTab), "numMarkersCombo");
    m_pattern = picker(new VariablePatternCombo(variableTab), "fillPatternCombo");
    m_lineStyle = picker(new LineStyleCombo(variableTab), "lineStyleCombo");
    m_lineWidth = picker(new LineWidthCombo(variableTab), "lineWidthCombo");
    m_lineColor = picker(new ColorCombo(variableTab), "lineColorCombo");
    m_fillColor = picker(new ColorCombo(variableTab), "fillColorCombo");
    addRow(variableGrid, tr("Marker:"), m_marker);
    addRow(variableGrid, tr("Marker Size:"), m_size);
    addRow(variableGrid, tr("Show Markers:"), m_showMarkers);
    addRow(variableGrid, tr("Fill Pattern:"), m_pattern);
    addRow(variableGrid, tr("Line Style:"), m_lineStyle);
    addRow(variableGrid, tr("Line Width:"), m_lineWidth);
    addRow(variableGrid, tr("Line Color:"), m_lineColor);
    addRow(variableGrid, tr("Fill Color:"), m_fillColor);
    // rowCount is now the first unused row. Giving it the stretch lets it take the spare height
    // and keeps the pickers together at the top; the other two tabs do the same.
    variableGrid->setRowStretch(variableGrid->rowCount(), 1);
    tabs->addTab(variableTab, tr("Variable"));

    auto *fitTab = named(new QWidget(tabs), "curveFitTab");
    auto *fitGrid = new QGridLayout(fitTab);
    m_fitStyle = picker(new LineStyleCombo(fitTab), "fitLineStyleCombo");
    m_fitWidth = picker(new LineWidthCombo(fitTab), "fitLineWidthCombo");
    m_fitColor = picker(new ColorCombo(fitTab), "fitLineColorCombo");
    m_fitLink = named(new QCheckBox(tr("Link to Variable Color"), fitTab), "linkFitToVarColorCheck");
    addRow(fitGrid, tr("Line Style:"), m_fitStyle);
    addRow(fitGrid, tr("Line Width:"), m_fitWidth);
    addRow(fitGrid, tr("Color:"), m_fitColor);
    fitGrid->addWidget(m_fitLink, fitGrid->rowCount(), 1);
    fitGrid->setRowStretch(fitGrid->rowCount(), 1);
    tabs->addTab(fitTab, tr("Curve Fit"));

    auto *dropTab = named(new QWidget(tabs), "dropLineTab");
    auto *dropGrid = new QGridLayout(dropTab);
    m_xDropStyle = picker(new LineStyleCombo(dropTab), "xDropStyleCombo");
    m_xDropWidth = picker(new LineWidthCombo(dropTab), "xDropWidthCombo");
    m_xDropColor = picker(new ColorCombo(dropTab), "xDropColorCombo");
    m_yDropStyle = picker(new LineStyleCombo(dropTab), "yDropStyleCombo");
    m_yDropWidth = picker(new LineWidthCombo(dropTab), "yDropWidthCombo");
    m_yDropColor = picker(new ColorCombo(dropTab), "yDropColorCombo");
    m_dropLink = named(new QCheckBox(tr("Link To Variable Color"), dropTab), "linkDropToVarColorCheck");
    // The heading takes row 0, which addRow would leave empty in a fresh grid, and spans both
    // columns. The Y heading further down asks for rowCount because its place depends on the rows
    // added before it.
    dropGrid->addWidget(new QLabel(tr("X"), dropTab), 0, 0, 1, 2);
    addRow(dropGrid, tr("Line Style:"), m_xDropStyle);
    addRow(dropGrid, tr("Line Width:"), m_xDropWidth);
    addRow(dropGrid, tr("Line Color:"), m_xDropColor);
    dropGrid->addWidget(new QLabel(tr("Y"), dropTab), dropGrid->rowCount(), 0, 1, 2);
    addRow(dropGrid, tr("Line Style:"), m_yDropStyle);
    addRow(dropGrid, tr("Line Width:"), m_yDropWidth);
    addRow(dropGrid, tr("Line Color:"), m_yDropColor);
    dropGrid->addWidget(m_dropLink, dropGrid->rowCount(), 1);
    dropGrid->setRowStretch(dropGrid->rowCount(), 1);
    tabs->addTab(dropTab, tr("Drop Line"));
    tabs->setCurrentWidget(variableTab);

    m_defaults = named(new QPushButton(tr("Defaults"), this), "defaultsButton");
    m_preview = named(new QPushButton(tr("Preview"), this), "previewButton");
    // Push buttons in a dialog are auto-default unless told otherwise. Without these two calls,
    // Enter could trigger Defaults or Preview instead of OK.
    m_defaults->setAutoDefault(false);
    m_preview->setAutoDefault(false);
    auto *buttons = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this),
                          "buttonBox");
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &VariableSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &VariableSettingsDialog::reject);

    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(tabs, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_defaults);
    bottom->addWidget(m_preview);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);

    // Every picker of the three tabs is handed to the wheel filter. A picker added later has to
    // join this list to be treated like the others.
    auto *wheel = new ComboWheelFilter(this);
    for (QWidget *combo : std::initializer_list<QWidget *>{
             m_marker, m_size, m_showMarkers, m_pattern, m_lineStyle, m_lineWidth, m_lineColor, m_fillColor, m_fitStyle,
             m_fitWidth, m_fitColor, m_xDropStyle, m_xDropWidth, m_xDropColor, m_yDropStyle, m_yDropWidth,
             m_yDropColor})
        wheel->watch(combo);
}

// The rows take the names of the plotted columns, after the selection has
// been checked against its windows (a window or column gone empties it,
// and the rows keep their numbers).
void VariableSettingsDialog::nameRowsAfterColumns()
{
    PlotDataSelection &selection = m_plot->dataSelection;
    // This works on the plot's own selection, not on a copy, so whatever validate removes stays
    // removed even if the dialog is cancelled. It must come before the loop, which relies on the
    // entries it leaves.
    selection.validate(true);
    const int type = m_working.plotType;
    int row = 0;
    for (int i = 0; i < selection.count() && row < RowCount; ++i) {
        const Worksheet *sheet = selection.sheetOf(i);
        // An entry without a sheet takes no rows, so the next entry's names move up into its
        // place. This differs from a bad column index below, which does use up a row.
        if (!sheet)
            continue;
        const PlotDataSelectionEntry &entry = selection.entries[i];
        const int used = entry.usedColumns();
        // row runs on across entries while slot restarts for each. Two Line entries with X and two
        // Y columns each name rows 0 and 1, then rows 2 and 3. Both loops stop at RowCount, so
        // further columns go unnamed.
        for (int slot = 0; slot < used && row < RowCount; ++slot) {
            if (!columnNamesRow(type, entry, slot))
                continue;
            // A column index no window holds (a damaged document) keeps the
            // row's number but still takes its place.
            const int column = entry.columns[size_t(slot)];
            if (sheet->isValidColumn(column))
                m_list->item(row)->setText(sheet->columnName(column));
            ++row;
        }
    }
}

void VariableSettingsDialog::connectControls()
{
    using D = VariableSettingsDialog;
    connect(m_marker, &MarkerTypeCombo::currentMarkerChanged, this, &D::doMarkerChanged);
    connect(m_size, &MarkerSizeCombo::markerSizeChanged, this, &D::doMarkerSizeChanged);
    connect(m_showMarkers, &ShowMarkersCombo::typeValueChanged, this, &D::doMarkerTypeChanged);
    connect(m_showMarkers, &ShowMarkersCombo::numValueChanged, this, &D::doMarkerNumChanged);
    connect(m_pattern, &VariablePatternCombo::currentPatternChanged, this, &D::doFillPatternChanged);
    connect(m_lineStyle, &LineStyleCombo::currentStyleChanged, this, &D::doLineStyleChanged);
    // The width pickers report through QComboBox's own index signal, so the index itself is the
    // stored width. QOverload picks the int version where the signal also exists with another
    // argument type.
    connect(m_lineWidth, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &D::doLineWidthChanged);
    connect(m_lineColor, &ColorCombo::currentColorChanged, this, &D::doLineColorChanged);
    connect(m_fillColor, &ColorCombo::currentColorChanged, this, &D::doFillColorChanged);
    connect(m_fitStyle, &LineStyleCombo::currentStyleChanged, this, &D::doFitLineStyleChanged);
    connect(m_fitWidth, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &D::doFitLineWidthChanged);
    connect(m_fitColor, &ColorCombo::currentColorChanged, this, &D::doFitLineColorChanged);
    // clicked is sent for the user's clicks but not for setChecked. The constructor and
    // doSetDefaultsClicked can therefore set the box without running the slot that copies colours
    // over the variables.
    connect(m_fitLink, &QCheckBox::clicked, this, &D::doFitLinkToVarColorClicked);
    connect(m_xDropStyle, &LineStyleCombo::currentStyleChanged, this, &D::doXDropLineStyleChanged);
    connect(m_xDropWidth, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &D::doXDropLineWidthChanged);
    connect(m_xDropColor, &ColorCombo::currentColorChanged, this, &D::doXDropLineColorChanged);
    connect(m_yDropStyle, &LineStyleCombo::currentStyleChanged, this, &D::doYDropLineStyleChanged);
    connect(m_yDropWidth, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &D::doYDropLineWidthChanged);
    connect(m_yDropColor, &ColorCombo::currentColorChanged, this, &D::doYDropLineColorChanged);
    connect(m_dropLink, &QCheckBox::clicked, this, &D::doDropLinkToVarColorClicked);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &D::doVariableListSelectionChanged);
    connect(m_defaults, &QPushButton::clicked, this, &D::doSetDefaultsClicked);
    connect(m_preview, &QPushButton::clicked, this, &D::doPreviewClicked);
}

bool VariableSettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the event here, so a wheel turn that arrives at the dialog does nothing.
    // Other events, and those of other objects, go on to QDialog.
    if (watched == this && event->type() == QEvent::Wheel)
        return true;
    return QDialog::eventFilter(watched, event);
}

// Rows beyond the variables a damaged document left stand for nothing.
QVector<int> VariableSettingsDialog::selectedVariables() const
{
    // The result is in ascending order and each row in it is a valid index into
    // m_working.variables, which commonValue and setField rely on. With 5 variables left and rows
    // 3 to 7 selected, only 3 and 4 are returned.
    QVector<int> rows;
    const int count = std::min(int(m_working.variables.size()), int(RowCount));
    for (int r = 0; r < count; ++r)
        if (m_list->item(r)->isSelected())
            rows.append(r);
    return rows;
}

bool VariableSettingsDialog::fieldLocked(int field) const
{
    // A locked field shows no value and its picker is disabled. Linked colours are locked because
    // they follow the variable's colours, and a drop-line style is locked when the plot type draws
    // no such line. The answer depends on m_working alone, so a change to a link must be followed
    // by a refresh of its colour fields.
    switch (field) {
    case FitColor:
        return m_working.fitLineColorLinked;
    case XDropStyle:
        return !drawsXDropLines(m_working.plotType);
    case YDropStyle:
        return !drawsYDropLines(m_working.plotType);
    case XDropColor:
    case YDropColor:
        return m_working.dropLineColorLinked;
    default:
        return false;
    }
}

int VariableSettingsDialog::commonValue(int field, bool *enabled) const
{
    const QVector<int> rows = selectedVariables();
    // -1 stands for three cases: nothing selected, field locked, or values that differ. enabled
    // separates them: it is true only in the last, where the picker stays usable but shows no
    // common value. Widths 2, 2 and 3 give -1 with enabled true; 2, 2 and 2 give 2.
    const bool on = !rows.isEmpty() && !fieldLocked(field);
    if (enabled)
        *enabled = on;
    if (!on)
        return -1;
    const int first = fieldValue(m_working.variables.at(rows.first()), field);
    for (int r : rows)
        if (fieldValue(m_working.variables.at(r), field) != first)
            return -1;
    return first;
}

// Writes into every selected variable; the linked fit and drop-line
// colours follow the line and fill colours.
void VariableSettingsDialog::setField(int field, int value)
{
    // A negative value is what the pickers are given when there is nothing common to show, so it
    // must not be stored as a setting. The m_updating test keeps a refresh from writing the shown
    // value back into the variables.
    if (m_updating || value < 0)
        return;
    const qint16 v = qint16(value);
    for (int r : selectedVariables()) {
        VariableSettings &var = m_working.variables[r];
        fieldWord(var, field) = v;
        // Links are kept up here at each edit, so the stored fit and drop-line colours match the
        // variable's without any work on OK. The line colour feeds the fit line and both drop
        // lines; the fill colour feeds only the fit's fill, which has no picker of its own.
        if (field == LineColor && m_working.fitLineColorLinked)
            var.fitStyle.lineColor = v;
        if (field == LineColor && m_working.dropLineColorLinked) {
            var.xDropColor = v;
            var.yDropColor = v;
        }
        if (field == FillColor && m_working.fitLineColorLinked)
            var.fitStyle.fillColor = v;
    }
}

void VariableSettingsDialog::refreshShowMarkers()
{
    // Mode and count share one picker, so both are worked out here whichever of the two fields
    // asked for the refresh. The caller must hold m_updating, as refreshField does. With no row
    // selected, the picker is disabled and gets -1 for both.
    const QVector<int> rows = selectedVariables();
    const int count = commonValue(MarkerCount);
    bool enabled = false;
    int mode = -1;
    bool noneOrAll = false;
    if (!rows.isEmpty()) {
        switch (m_working.plotType) {
        case PlotType::Scatter:
        case PlotType::Dot:
        case PlotType::Bubble:
            // These types show all markers whatever the variables store. Only the display is set;
            // the stored mode is kept as it is.
            mode = VariableSettings::AllMarkers;
            break;
        case PlotType::HighLow:
            enabled = true;
            noneOrAll = true;
            // The picker offers two states here, so anything other than a shared AllMarkers,
            // including a mode that differs between the selected variables, is shown as NoMarkers.
            mode = commonValue(MarkerMode) == VariableSettings::AllMarkers ? VariableSettings::AllMarkers
                                                                            : VariableSettings::NoMarkers;
            break;
        case PlotType::Box:
        case PlotType::Percentile:
        case PlotType::Step:
        case PlotType::SummaryColumn:
            // The stored mode is shown for information, since enabled stays false for these types.
            mode = commonValue(MarkerMode);
            break;
        default:
            enabled = true;
            mode = commonValue(MarkerMode);
            break;
        }
    }
    m_showMarkers->setEnabled(enabled);
    m_showMarkers->setShowValue(mode, count, enabled, noneOrAll);
}

void VariableSettingsDialog::refreshField(int field)
{
    // The old state is saved and put back rather than cleared, so a caller that has already set
    // m_updating keeps its protection after this call.
    const bool wasUpdating = m_updating;
    m_updating = true;
    bool enabled = false;
    const int value = commonValue(field, &enabled);
    const auto showColor = [&](ColorCombo *combo) {
        combo->setEnabled(enabled);
        combo->setCurrentColor(value, enabled);
    };
    const auto showStyle = [&](LineStyleCombo *combo) {
        combo->setEnabled(enabled);
        combo->receiveSelectionChanged(value);
    };
    const auto showWidth = [&](LineWidthCombo *combo) {
        combo->setEnabled(enabled);
        // A stored width outside the combo's range is shown as no choice. The -1 signalled for it
        // is dropped by setField, so the stored number survives until the user picks another.
        combo->setCurrentIndex(value >= 0 && value < LineWidthCombo::WidthCount ? value : -1);
    };
    switch (field) {
    case FillPattern:
        m_pattern->setEnabled(enabled);
        m_pattern->setPatternValue(value, enabled);
        break;
    case MarkerType:
        m_marker->setEnabled(enabled);
        m_marker->setMarkerValue(value, enabled);
        break;
    case MarkerCount:
    case MarkerMode:
        refreshShowMarkers();
        break;
    case MarkerSize:
        m_size->setEnabled(enabled);
        m_size->setMarkerSize(value);
        break;
    case LineColor: showColor(m_lineColor); break;
    case FillColor: showColor(m_fillColor); break;
    case FitColor: showColor(m_fitColor); break;
    case XDropColor: showColor(m_xDropColor); break;
    case YDropColor: showColor(m_yDropColor); break;
    case LineStyle: showStyle(m_lineStyle); break;
    case FitStyle: showStyle(m_fitStyle); break;
    case XDropStyle: showStyle(m_xDropStyle); break;
    case YDropStyle: showStyle(m_yDropStyle); break;
    case LineWidth: showWidth(m_lineWidth); break;
    case FitWidth: showWidth(m_fitWidth); break;
    case XDropWidth: showWidth(m_xDropWidth); break;
    case YDropWidth: showWidth(m_yDropWidth); break;
    default: break;
    }
    m_updating = wasUpdating;
}

void VariableSettingsDialog::refreshAll()
{
    // MarkerCount is not listed because refreshing MarkerMode updates the picker for both. A new
    // field with a picker must be added here, or it would keep showing the values of the previous
    // selection.
    static const int order[] = {FillPattern, MarkerType, MarkerMode, LineColor,  LineStyle,  LineWidth,
                                MarkerSize,  FitColor,   FitStyle,   FitWidth,   XDropStyle, XDropWidth,
                                XDropColor,  YDropStyle, YDropWidth, YDropColor, FillColor};
    for (int field : order)
        refreshField(field);
}

void VariableSettingsDialog::doMarkerChanged(int value) { setField(MarkerType, value); }
void VariableSettingsDialog::doMarkerSizeChanged(int value) { setField(MarkerSize, value); }
void VariableSettingsDialog::doMarkerTypeChanged(int value) { setField(MarkerMode, value); }
void VariableSettingsDialog::doMarkerNumChanged(int value) { setField(MarkerCount, value); }
void VariableSettingsDialog::doFillPatternChanged(int value) { setField(FillPattern, value); }
void VariableSettingsDialog::doLineStyleChanged(int value) { setField(LineStyle, value); }
void VariableSettingsDialog::doLineWidthChanged(int value) { setField(LineWidth, value); }
void VariableSettingsDialog::doLineColorChanged(int value) { setField(LineColor, value); }
void VariableSettingsDialog::doFillColorChanged(int value) { setField(FillColor, value); }
void VariableSettingsDialog::doFitLineStyleChanged(int value) { setField(FitStyle, value); }
void VariableSettingsDialog::doFitLineWidthChanged(int value) { setField(FitWidth, value); }
void VariableSettingsDialog::doFitLineColorChanged(int value) { setField(FitColor, value); }
void VariableSettingsDialog::doXDropLineStyleChanged(int value) { setField(XDropStyle, value); }
void VariableSettingsDialog::doXDropLineWidthChanged(int value) { setField(XDropWidth, value); }
void VariableSettingsDialog::doXDropLineColorChanged(int value) { setField(XDropColor, value); }
void VariableSettingsDialog::doYDropLineStyleChanged(int value) { setField(YDropStyle, value); }
void VariableSettingsDialog::doYDropLineWidthChanged(int value) { setField(YDropWidth, value); }
void VariableSettingsDialog::doYDropLineColorChanged(int value) { setField(YDropColor, value); }

// Switching a link on copies the variable colours over every variable,
// selected or not; switching it off keeps the copies.
void VariableSettingsDialog::doFitLinkToVarColorClicked(bool on)
{
    if (m_updating)
        return;
    // The flag is set before the copy and the refresh, because fieldLocked reads it to decide
    // whether the fit colour picker is enabled. With the link off, the picker becomes usable again
    // and starts from the copied colours.
    m_working.fitLineColorLinked = on;
    if (on)
        for (VariableSettings &v : m_working.variables) {
            v.fitStyle.lineColor = v.style.lineColor;
            v.fitStyle.fillColor = v.style.fillColor;
        }
    refreshField(FitColor);
}

void VariableSettingsDialog::doDropLinkToVarColorClicked(bool on)
{
    if (m_updating)
        return;
    // Both drop lines take the line colour; the fill colour plays no part. Two refreshes are
    // needed since the X and Y colours have separate pickers that this one link locks together.
    m_working.dropLineColorLinked = on;
    if (on)
        for (VariableSettings &v : m_working.variables) {
            v.xDropColor = v.style.lineColor;
            v.yDropColor = v.style.lineColor;
        }
    refreshField(XDropColor);
    refreshField(YDropColor);
}

void VariableSettingsDialog::doVariableListSelectionChanged()
{
    if (!m_updating)
        refreshAll();
}

void VariableSettingsDialog::doSetDefaultsClicked()
{
    // fresh is used only for the default state of the two links. The variables are reset as a
    // whole list, regardless of the selection, with the default marker size from the settings as
    // opened. The remaining settings in m_working are left alone, and the caller sees nothing
    // until Preview or OK.
    PlotSettings fresh(0);
    fresh.resetToDefaults();
    resetVariableDefaults(m_working.variables, m_backup.generalOptions.defaultMarkerSize);
    m_working.fitLineColorLinked = fresh.fitLineColorLinked;
    m_working.dropLineColorLinked = fresh.dropLineColorLinked;
    // The boxes are brought in line with the new link flags first; refreshAll then reads the same
    // flags through fieldLocked to enable or disable the colour pickers.
    m_updating = true;
    m_fitLink->setChecked(m_working.fitLineColorLinked);
    m_dropLink->setChecked(m_working.dropLineColorLinked);
    m_updating = false;
    refreshAll();
    m_ok->setFocus();
}

void VariableSettingsDialog::doPreviewClicked()
{
    if (!m_hasPlot || !m_plot)
        return;
    // Stays set for the rest of the dialog's life, since from here on the caller's settings may
    // differ from m_backup and reject has to restore them.
    m_previewed = true;
    // Written before the signal, so that whatever answers it finds the new values in the caller's
    // settings. m_working is not consumed, and editing can go on with further previews.
    if (m_settings)
        *m_settings = m_working;
    emit m_plot->rebuildThePlot(2);
    m_ok->setFocus();
}

void VariableSettingsDialog::accept()
{
    // The result is 2 on each OK, even when nothing was edited, as no comparison with m_backup is
    // made.
    if (m_result)
        *m_result = 2;
    if (m_settings)
        *m_settings = m_working;
    // Geometry is saved on this path only; a cancelled dialog leaves the saved one as it was.
    DialogGeometry::save(this);
    QDialog::accept();
}

void VariableSettingsDialog::reject()
{
    // After a preview the settings return to m_backup and the result is 2, the same as after OK,
    // because they were written in between. No rebuild is signalled from here. Without a preview
    // the settings were never touched and the result is -1.
    if (m_previewed) {
        if (m_settings)
            *m_settings = m_backup;
        if (m_result)
            *m_result = 2;
    } else if (m_result) {
        *m_result = -1;
    }
    QDialog::reject();
}
