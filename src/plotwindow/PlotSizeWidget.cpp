#include "plotwindow/PlotSizeWidget.h"

#include "core/AppServices.h"
#include "data/NumberFormatting.h"
#include "plotwindow/LayoutUnits.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// MiscStrings of the units label.
constexpr int InchesText = 480;
constexpr int CentimetresText = 481;

constexpr int SizeDigits = 2;
constexpr int FixedNotation = 1;

QString sizeText(double value)
{
    return formatNumber(value, SizeDigits, FixedNotation, false);
}

} // namespace

PlotSizeWidget::PlotSizeWidget(QWidget *parent)
    : PlotSizeReadout(parent)
{
    setObjectName(QStringLiteral("PlotSizeWidget"));
    setWindowTitle(QString());
    resize(120, 80);
    setMinimumSize(120, 80);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    setAutoFillBackground(true);

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    outer->addWidget(frame);
    auto *inner = new QVBoxLayout(frame);
    inner->setObjectName(QStringLiteral("verticalLayout"));
    inner->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    inner->addLayout(grid);

    struct Cell { const char *name; const char *text; int row, column; };
    static const Cell cells[] = {
        {"unitsLabel", "(units)", 0, 0},   {"xLabel", "X:", 0, 1},          {"yLabel", "Y:", 0, 2},
        {"offsetLabel", "Offset:", 1, 0},  {"xOffsetLabel", "00.00", 1, 1}, {"yOffsetLabel", "00.00", 1, 2},
        {"axisLabel", "Axis:", 2, 0},      {"xAxisLabel", "00.00", 2, 1},   {"yAxisLabel", "00.00", 2, 2},
        {"frameLabel", "Frame:", 3, 0},    {"xFrameLabel", "00.00", 3, 1},  {"yFrameLabel", "00.00", 3, 2},
    };
    QFont font;
    font.setPointSize(10);
    for (const Cell &c : cells) {
        auto *l = new QLabel(QString::fromLatin1(c.text), frame);
        l->setObjectName(QLatin1String(c.name));
        l->setFont(font);
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        l->setAlignment(c.column == 0 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
        grid->addWidget(l, c.row, c.column);
    }
    m_unitsLabel = label("unitsLabel");
    m_xOffset = label("xOffsetLabel");
    m_yOffset = label("yOffsetLabel");
    m_xAxis = label("xAxisLabel");
    m_yAxis = label("yAxisLabel");
    m_xFrame = label("xFrameLabel");
    m_yFrame = label("yFrameLabel");

    move(0, 0);
    hide();
}

QLabel *PlotSizeWidget::label(const char *name) const
{
    return findChild<QLabel *>(QLatin1String(name));
}

bool PlotSizeWidget::metricUnits() const
{
    return LayoutUnits::metric();
}

void PlotSizeWidget::fitToContents()
{
    style()->unpolish(this);
    style()->polish(this);
    updateGeometry();
    resize(sizeHint());
}

void PlotSizeWidget::showRow(QLabel *x, QLabel *y, const QSizeF &size, bool updateWindowSize)
{
    x->setText(sizeText(size.width()));
    y->setText(sizeText(size.height()));
    if (updateWindowSize)
        fitToContents();
}

void PlotSizeWidget::receiveOffsetAxisFrame(const PlotSizes &sizes, bool updateWindowSize)
{
    m_offset = sizes.offset;
    m_axis = sizes.axis;
    m_frame = sizes.frame;
    showRow(m_xOffset, m_yOffset, m_offset, false);
    showRow(m_xAxis, m_yAxis, m_axis, false);
    showRow(m_xFrame, m_yFrame, m_frame, updateWindowSize);
}

void PlotSizeWidget::receiveAxis(QSizeF axis, bool updateWindowSize)
{
    m_axis = axis;
    showRow(m_xAxis, m_yAxis, axis, updateWindowSize);
}

void PlotSizeWidget::receiveFrame(QSizeF frame, bool updateWindowSize)
{
    m_frame = frame;
    showRow(m_xFrame, m_yFrame, frame, updateWindowSize);
}

void PlotSizeWidget::receiveOffset(QSizeF offset, bool updateWindowSize)
{
    m_offset = offset;
    showRow(m_xOffset, m_yOffset, offset, updateWindowSize);
}

void PlotSizeWidget::receiveSetVisible(bool isVisible)
{
    m_visibleWish = isVisible;
    if (isVisible) {
        // The unit setting may have changed since the last drag.
        m_metric = LayoutUnits::metric();
        m_unitsLabel->setText(appText(m_metric ? CentimetresText : InchesText));
        fitToContents();
    }
    setVisible(isVisible);
}

void PlotSizeWidget::receivePosition(QPoint loc)
{
    move(loc);
}
