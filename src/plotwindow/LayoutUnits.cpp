#include "plotwindow/LayoutUnits.h"

#include "core/AppShell.h"
#include "data/NumberFormatting.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cmath>

namespace {

// Without the application (the tests of the libraries below it) the
// setting lives here.
bool s_metric = false;

QObject *unitSettingOwner()
{
    QObject *app = QCoreApplication::instance();
    const QMetaObject *meta = app ? app->metaObject() : nullptr;
    return meta && appShell() && meta->indexOfSlot("setEnglishOrMetric(bool)") >= 0 ? app : nullptr;
}

} // namespace

namespace LayoutUnits {

bool metric()
{
    return unitSettingOwner() ? appShell()->usesMetricUnits() : s_metric;
}

void setMetric(bool metric)
{
    if (QObject *app = unitSettingOwner())
        QMetaObject::invokeMethod(app, "setEnglishOrMetric", Qt::DirectConnection, Q_ARG(bool, metric));
    else
        s_metric = metric;
}

double lengthFromText(const QString &text, bool metric, bool autoAllowed, bool floorAtZero)
{
    const double x = parseHundredths(text.trimmed(), metric, autoAllowed, floorAtZero);
    return std::isfinite(x) ? x : 0.0;
}

} // namespace LayoutUnits
