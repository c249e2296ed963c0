#include "plotwindow/pickers/FontSizeCombo.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/CustomFontSize.h"
#include "core/StyleMenus.h"

FontSizeCombo::FontSizeCombo(QWidget *parent) : SizeMenuCombo(fontSizeChoices(), parent)
{
    setFontSize(-1);
}

FontSizeCombo::~FontSizeCombo() = default;

int FontSizeCombo::rememberedCustomSize() const
{
    return appSettings().customFontSize;
}

void FontSizeCombo::fillMenu(QMenu *menu) const
{
    fillFontSizeMenu(menu, currentSize());
}

bool FontSizeCombo::askForCustomSize(int &size)
{
    // The dialog stores the size it is given as the custom font size.
    CustomFontSize dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    size = appSettings().customFontSize;
    return true;
}
