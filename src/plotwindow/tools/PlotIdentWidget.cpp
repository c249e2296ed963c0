/*
 * Builds a framed grid of caption and value labels from a constant table, then shows, fills and
 * resizes them by field. The table index ties everything together: it is the grid row and the
 * index into both label arrays. Callers name a field, which rowOf turns into that index, and the
 * panel takes its new size from its layout's size hint.
 */
#include "plotwindow/tools/PlotIdentWidget.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

struct Row
{
    PlotIdentifyReadout::Field field;
    const char *captionName;
    const char *caption;
    const char *valueName;
};

// The rows from the top.
const Row kRows[PlotIdentWidget::RowCount] = {
    {PlotIdentifyReadout::XField, "xLabel", "X =", "xValue"},
    {PlotIdentifyReadout::YField, "yLabel", "Y =", "yValue"},
    {PlotIdentifyReadout::RField, "rLabel", "R =", "rValue"},
    {PlotIdentifyReadout::ThetaField, "thetaLabel", "\u03b8 =", "thetaValue"},
    {PlotIdentifyReadout::PercentField, "pctLabel", "% =", "pctValue"},
    {PlotIdentifyReadout::ValueField, "pieLabel", "Value =", "pieValue"},
    {PlotIdentifyReadout::X2Field, "x2Label", "X2 =", "x2Value"},
    {PlotIdentifyReadout::Y2Field, "y2Label", "Y2 =", "y2Value"},
};

// Only the starting size; the later resize calls use the size hint instead.
constexpr int kWidth = 128;
constexpr int kHeight = 190;

} // namespace

PlotIdentWidget::PlotIdentWidget(QWidget *parent) : PlotIdentifyReadout(parent)
{
    setWindowTitle(QStringLiteral("Form"));
    setAutoFillBackground(true);
    resize(kWidth, kHeight);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    outer->addWidget(frame);
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(2, 0, 2, 2);
    for (int i = 0; i < RowCount; ++i) {
        m_captions[i] = new QLabel(QString::fromUtf8(kRows[i].caption), frame);
        m_captions[i]->setObjectName(QLatin1String(kRows[i].captionName));
        m_values[i] = new QLabel(QStringLiteral("00.000000"), frame);
        m_values[i]->setObjectName(QLatin1String(kRows[i].valueName));
        grid->addWidget(m_captions[i], i, 0);
        grid->addWidget(m_values[i], i, 1);
    }
    move(0, 0);
    hide();
}

// Searches the table in order, so XField gives 0 and ThetaField gives 3. A value without a row of
// its own gives -1, which the label getters turn into a null pointer.
int PlotIdentWidget::rowOf(Field field) const
{
    for (int i = 0; i < RowCount; ++i)
        if (kRows[i].field == field)
            return i;
    return -1;
}

QLabel *PlotIdentWidget::valueLabel(Field field) const
{
    const int i = rowOf(field);
    return i < 0 ? nullptr : m_values[i];
}

QLabel *PlotIdentWidget::captionLabel(Field field) const
{
    const int i = rowOf(field);
    return i < 0 ? nullptr : m_captions[i];
}

void PlotIdentWidget::setFieldsShown(Fields fields)
{
    for (int i = 0; i < RowCount; ++i) {
        const bool on = fields.testFlag(kRows[i].field);
        m_captions[i]->setVisible(on);
        m_values[i]->setVisible(on);
    }
    // Hidden labels take no room in the grid, so the hint covers just the rows left on.
    resize(sizeHint());
}

void PlotIdentWidget::setFieldText(Field field, const QString &text, bool resizeNow)
{
    // A field without a row changes no text, but a requested resize still runs.
    if (QLabel *label = valueLabel(field))
        label->setText(text);
    if (resizeNow)
        adjustToContents();
}

void PlotIdentWidget::adjustToContents()
{
    // Style and font must be applied before the hint is measured; Qt otherwise leaves that until
    // the first show.
    ensurePolished();
    updateGeometry();
    resize(sizeHint());
}

void PlotIdentWidget::receiveSetVisible(bool visible)
{
    // Keeps the state that was asked for, whereas isVisible() would also depend on the parent
    // being visible.
    m_shown = visible;
    if (visible) {
        ensurePolished();
        resize(sizeHint());
        show();
        raise();
    } else {
        hide();
    }
}

void PlotIdentWidget::receivePosition(const QPoint &position)
{
    move(position);
}
