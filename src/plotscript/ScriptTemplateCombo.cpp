#include "plotscript/ScriptTemplateCombo.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/PlotTypeCodes.h"
#include "core/PlotTypeTable.h"
#include "plotwindow/PlotWindow.h"

#include <QMenu>

namespace {

constexpr int TemplateText = 850;     // MiscStrings: "Graphic Template"
constexpr int GalleryMenuText = 72;   // MenuStrings: "Gallery"
constexpr int PlotMenuText = 105;     // MenuStrings: "Plot"

} // namespace

const QVector<int> &ScriptTemplateCombo::galleryTypes()
{
    using namespace PlotType;
    static const QVector<int> types{Line, Scatter, DoubleY, DoubleX, DoubleXY, HighLow, Step, Fill, Bubble,
                                    Probability, XYProbability, Histogram, Box, Percentile, Dot, SummaryColumn,
                                    HorizontalBar, StackBar, DoubleYBar, FloatingBar, Column, StackColumn,
                                    DoubleYColumn, FloatingColumn, Polar, Pie};
    return types;
}

ScriptTemplateCombo::ScriptTemplateCombo(QWidget *parent) : ScriptMenuCombo(appText(TemplateText), parent)
{
    for (int type : galleryTypes())
        m_typeNames.append(plotTypeShortName(type));
}

void ScriptTemplateCombo::setTemplate(int value, bool isPlotTemplate, int refId)
{
    m_value = value;
    m_isPlotTemplate = isPlotTemplate;
    m_refId = refId;
}

QMenu *ScriptTemplateCombo::buildMenu()
{
    auto *menu = new QMenu(this);
    QMenu *gallery = menu->addMenu(appMenuText(GalleryMenuText));
    const QVector<int> &types = galleryTypes();
    for (int i = 0; i < types.size(); ++i) {
        QAction *a = gallery->addAction(m_typeNames.at(i));
        a->setData(types.at(i));
        a->setCheckable(true);
        a->setChecked(!m_isPlotTemplate && types.at(i) == m_value);
    }
    connect(gallery, &QMenu::triggered, this, &ScriptTemplateCombo::receiveGalleryTemplateTriggered);
    const AppShell *shell = appShell();
    const QVector<QPair<QString, int>> plots = shell ? shell->plotWindowList() : QVector<QPair<QString, int>>();
    if (!plots.isEmpty()) {
        QMenu *plotMenu = menu->addMenu(appMenuText(PlotMenuText));
        for (const QPair<QString, int> &p : plots) {
            QAction *a = plotMenu->addAction(p.first);
            a->setData(p.second);
            a->setCheckable(true);
            a->setChecked(m_isPlotTemplate && p.second == m_refId);
        }
        connect(plotMenu, &QMenu::triggered, this, &ScriptTemplateCombo::receivePlotTemplateTriggered);
    }
    return menu;
}

void ScriptTemplateCombo::receiveGalleryTemplateTriggered(QAction *action)
{
    if (!action || !action->data().isValid())
        return;
    m_value = action->data().toInt();
    m_refId = -1;
    m_isPlotTemplate = false;
    emit templateChanged(m_value, m_isPlotTemplate, m_refId);
}

void ScriptTemplateCombo::receivePlotTemplateTriggered(QAction *action)
{
    if (!action || !action->data().isValid())
        return;
    const int id = action->data().toInt();
    const AppShell *shell = appShell();
    if (const auto *plot = qobject_cast<const PlotWindow *>(shell ? shell->windowById(WindowKind::Plot, id) : nullptr)) {
        m_refId = id;
        m_isPlotTemplate = true;
        m_value = plot->plotType();
    }
    emit templateChanged(m_value, m_isPlotTemplate, m_refId);
}
