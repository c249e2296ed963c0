#include "plotwindow/pickers/MarkerSizeCombo.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/CustomMarkerSize.h"
#include "core/StyleMenus.h"

MarkerSizeCombo::MarkerSizeCombo(QWidget *parent) : SizeMenuCombo(markerSizeChoices(), parent)
{
    setMarkerSize(-1);
}

MarkerSizeCombo::~MarkerSizeCombo() = default;

int MarkerSizeCombo::rememberedCustomSize() const
{
    return appSettings().customMarkerSize;
}

void MarkerSizeCombo::fillMenu(QMenu *menu) const
{
    fillMarkerSizeMenu(menu, currentSize());
}

bool MarkerSizeCombo::askForCustomSize(int &size)
{
    int entered = appSettings().customMarkerSize;
    CustomMarkerSize dialog(&entered, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    appSettings().customMarkerSize = entered;
    size = entered;
    return true;
}
