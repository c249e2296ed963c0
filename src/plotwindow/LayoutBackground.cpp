#include "plotwindow/LayoutBackground.h"

#include "core/AppServices.h"
#include "core/DialogGeometry.h"
#include "plotwindow/pickers/PlotColorTool2.h"
#include "plotwindow/pickers/PlotLineStyleTool.h"
#include "plotwindow/pickers/PlotPatternTool.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// MenuStrings captions of the tools' pop-ups.
constexpr int kForegroundColorText = 257;
constexpr int kBackgroundColorText = 258;
constexpr int kPenPatternText = 259;
constexpr int kFillPatternText = 260;

QLabel *caption(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

LayoutBackground::LayoutBackground(const QVector<QColor> &palette, ObjectAttributes *attributes, QWidget *parent)
    : QDialog(parent), m_record(attributes), m_work(attributes ? *attributes : ObjectAttributes())
{
    setObjectName(QStringLiteral("LayoutBackground"));
    setWindowTitle(tr("Background Selections"));
    resize(255, 156);

    m_colorTool = new PlotColorTool2(this);
    m_colorTool->setObjectName(QStringLiteral("colorTool"));
    m_colorTool->setLabelTexts(appMenuText(kForegroundColorText), appMenuText(kBackgroundColorText));
    if (!palette.isEmpty())
        m_colorTool->setColors(palette);
    m_colorTool->setColorValues(m_work.foreColor, true, m_work.backColor, true);
    m_patternTool = new PlotPatternTool(this);
    m_patternTool->setObjectName(QStringLiteral("patternTool"));
    m_patternTool->setLabelTexts(appMenuText(kPenPatternText), appMenuText(kFillPatternText));
    m_patternTool->setPatterns(m_work.penPattern, m_work.fillPattern);
    m_lineStyleTool = new PlotLineStyleTool(this);
    m_lineStyleTool->setObjectName(QStringLiteral("lineStyleTool"));
    m_lineStyleTool->setLineValues(m_work.lineStyle, m_work.lineWidth);

    auto *form = new QFormLayout;
    form->addRow(caption(tr("Color:"), "colorLabel", this), m_colorTool);
    form->addRow(caption(tr("Pattern:"), "patternLabel", this), m_patternTool);
    form->addRow(caption(tr("Style:"), "styleLabel", this), m_lineStyleTool);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &LayoutBackground::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LayoutBackground::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addItem(new QSpacerItem(10, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    layout->addLayout(form);
    layout->addItem(new QSpacerItem(10, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    layout->addWidget(buttons);

    connect(m_colorTool, &TwoColorTool::color1Changed, this, &LayoutBackground::receiveAttribForeColor);
    connect(m_colorTool, &TwoColorTool::color2Changed, this, &LayoutBackground::receiveAttribBackColor);
    connect(m_patternTool, &PlotPatternTool::pattern1Changed, this, &LayoutBackground::receiveAttribPenPattern);
    connect(m_patternTool, &PlotPatternTool::pattern2Changed, this, &LayoutBackground::receiveAttribFillPattern);
    connect(m_lineStyleTool, &PlotLineStyleTool::lineStyleChanged, this, &LayoutBackground::receiveAttribLineStyle);
    connect(m_lineStyleTool, &PlotLineStyleTool::lineWidthChanged, this, &LayoutBackground::receiveAttribLineWidth);
    DialogGeometry::restore(this);
}

LayoutBackground::~LayoutBackground() = default;

void LayoutBackground::receiveAttribForeColor(int value) { m_work.foreColor = qint16(value); }
void LayoutBackground::receiveAttribBackColor(int value) { m_work.backColor = qint16(value); }
void LayoutBackground::receiveAttribPenPattern(int value) { m_work.penPattern = qint16(value); }
void LayoutBackground::receiveAttribFillPattern(int value) { m_work.fillPattern = qint16(value); }
void LayoutBackground::receiveAttribLineStyle(int value) { m_work.lineStyle = qint16(value); }
void LayoutBackground::receiveAttribLineWidth(int value) { m_work.lineWidth = qint16(value); }

void LayoutBackground::accept()
{
    if (m_record)
        *m_record = m_work;
    DialogGeometry::save(this);
    QDialog::accept();
}
