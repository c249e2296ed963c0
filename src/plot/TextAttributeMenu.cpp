#include "plot/TextAttributeMenu.h"

#include "core/AppServices.h"
#include "core/PlotTypeCodes.h"
#include "core/StyleMenus.h"
#include "plot/Plot.h"
#include "plot/PlotLabel.h"

#include <QAction>
#include <QMenu>

namespace {

// MenuStrings numbers of the menu.
constexpr int kFontText = 316;
constexpr int kSizeText = 317;
constexpr int kStyleText = 318;
constexpr int kColorText = 319;
constexpr int kRotationText = 320;
constexpr int kJustificationText = 321;
constexpr int kEraseBackgroundText = 322;

// The attribute codes of the choices.
constexpr int kRotationCode = 1;
constexpr int kAlignmentCode = 2;
constexpr int kFontCode = 3;
constexpr int kSizeCode = 4;
constexpr int kStyleCode = 5;
constexpr int kEraseCode = 7;

QMenu *addChoiceMenu(QMenu *menu, int textId, int code, const TextAttributeChoice &chosen)
{
    QMenu *sub = menu->addMenu(appMenuText(textId));
    QObject::connect(sub, &QMenu::triggered, menu, [code, chosen](QAction *a) {
        if (chosen && a->data().isValid())
            chosen(code, a);
    });
    return sub;
}

} // namespace

bool labelColourFollowsVariable(int labelKind, int plotType)
{
    return labelKind == PlotLabel::LegendEntry || labelKind == PlotLabel::FitEquation
        || labelKind == PlotLabel::Y2LegendEntry || (labelKind == PlotLabel::ValueLabel && plotType != PlotType::Pie);
}

QMenu *textAttributeMenu(Plot *plot, QAction *colourAction, TextToolMenuState &state,
                         const TextAttributeChoice &chosen)
{
    auto *menu = new QMenu(plot);
    const LAttributes &a = state.attributes;
    fillMenuFromList(addChoiceMenu(menu, kFontText, kFontCode, chosen), state.fontFamilies, a.fontFamily);
    fillFontSizeMenu(addChoiceMenu(menu, kSizeText, kSizeCode, chosen), a.pointSize);
    fillFontStyleMenu(addChoiceMenu(menu, kStyleText, kStyleCode, chosen), a.styleFlags);

    QMenu *colour = menu->addMenu(appMenuText(kColorText));
    if (colourAction)
        colour->addAction(colourAction);
    const int plotType = plot ? plot->settings.plotType : 0;
    state.colourDisabled = state.linkTextColour && labelColourFollowsVariable(a.labelKind, plotType);
    colour->menuAction()->setEnabled(!state.colourDisabled);

    fillRotationMenu(addChoiceMenu(menu, kRotationText, kRotationCode, chosen), a.rotation);
    fillAlignmentMenu(addChoiceMenu(menu, kJustificationText, kAlignmentCode, chosen), a.alignment);
    QAction *erase = menu->addAction(appMenuText(kEraseBackgroundText));
    erase->setCheckable(true);
    erase->setChecked(a.eraseBackground);
    QObject::connect(erase, &QAction::triggered, menu, [chosen, erase]() {
        if (chosen)
            chosen(kEraseCode, erase);
    });
    return menu;
}
