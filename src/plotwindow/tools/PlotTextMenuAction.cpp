/*
 * Carries a menu choice into the caller's attribute record. The menu callback hands the chosen
 * entry to the holder of that attribute, and the holder's signal is connected to a slot here that
 * writes the record and calls noteChange. Two choices take another path: erase background goes
 * straight to its slot, and colours reach the colour holder from the palette action.
 */
#include "plotwindow/tools/PlotTextMenuAction.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "plot/LAttributes.h"
#include "plot/Plot.h"
#include "plot/PlotDialogPrompt.h"
#include "plot/TextAttributeMenu.h"
#include "plotwindow/pickers/PlotColorPaletteAction.h"

#include <QAction>
#include <QMenu>

PlotTextMenuAction::PlotTextMenuAction(LAttributes *attributes, const QStringList &fontList,
                                       bool variableColouredLabels, bool colourDisabled, QWidget *parent)
    : QWidget(parent),
      m_attributes(attributes),
      m_font(attributes->fontFamily, fontList),
      m_size(attributes->pointSize),
      m_style(attributes->styleFlags),
      m_color(attributes->color),
      m_rotation(attributes->rotation),
      m_align(attributes->alignment),
      m_variableColouredLabels(variableColouredLabels),
      m_colourDisabled(colourDisabled)
{
    connect(&m_font, &FontMenuAction::fontMenuActionTriggered, this, &PlotTextMenuAction::fontMenuTriggered);
    connect(&m_size, &SizeMenuAction::sizeMenuActionTriggered, this, &PlotTextMenuAction::sizeMenuTriggered);
    connect(&m_style, &StyleMenuAction::styleMenuActionTriggered, this, &PlotTextMenuAction::styleMenuTriggered);
    connect(&m_color, &ColorMenuAction::colorMenuActionTriggered, this, &PlotTextMenuAction::colorMenuTriggered);
    connect(&m_rotation, &RotationMenuAction::rotationMenuActionTriggered, this,
            &PlotTextMenuAction::rotationMenuTriggered);
    connect(&m_align, &AlignMenuAction::AlignMenuActionTriggered, this, &PlotTextMenuAction::alignMenuTriggered);
}

QMenu *PlotTextMenuAction::buildMenu(Plot *plot, PlotColorPaletteAction *colourAction)
{
    TextToolMenuState state;
    state.attributes = *m_attributes;
    state.fontFamilies = m_font.fontList();
    state.linkTextColour = m_variableColouredLabels;
    QMenu *menu = textAttributeMenu(plot, colourAction, state, [this](int code, QAction *entry) {
        switch (code) {
        case FontChanged:
            m_font.actionTriggered(entry);
            break;
        case SizeChanged:
            m_size.actionTriggered(entry);
            break;
        case StyleChanged:
            m_style.actionTriggered(entry);
            break;
        case RotationChanged:
            m_rotation.actionTriggered(entry);
            break;
        case AlignmentChanged:
            m_align.actionTriggered(entry);
            break;
        case EraseBackgroundChanged:
            eraseBackgroundTriggered(entry->isChecked());
            break;
        // ColorChanged has no case above because colours arrive through the connection to
        // colourAction made below.
        default:
            break;
        }
    });
    // Read after textAttributeMenu has run with the state. The flag is only raised here, so a true
    // given to the constructor is kept.
    if (state.colourDisabled)
        m_colourDisabled = true;
    if (colourAction) {
        colourAction->setDefaultValue(m_attributes->color);
        connect(colourAction, &PlotColorPaletteAction::currentValueChanged, &m_color,
                &ColorMenuAction::actionTriggered);
    }
    return menu;
}

// A later choice overwrites the code: font followed by size leaves SizeChanged (4), while
// m_changed stays true for the life of the object.
void PlotTextMenuAction::noteChange(ChangedCode code)
{
    m_changed = true;
    m_changedCode = code;
}

void PlotTextMenuAction::rotationMenuTriggered(int value)
{
    m_attributes->rotation = qint16(value);
    noteChange(RotationChanged);
}

void PlotTextMenuAction::alignMenuTriggered(int value)
{
    m_attributes->alignment = qint16(value);
    noteChange(AlignmentChanged);
}

void PlotTextMenuAction::fontMenuTriggered(const QString &family)
{
    m_attributes->fontFamily = family;
    noteChange(FontChanged);
}

void PlotTextMenuAction::sizeMenuTriggered(int value)
{
    // Leaving the dialog without accepting returns before the record or the change marks are
    // touched. After acceptance the size is read from the application settings, not from the
    // answer object.
    if (value == -1) {
        PlotDialogRequest request;
        request.kind = PlotDialogKind::CustomFontSize;
        PlotDialogAnswer answer;
        if (!PlotDialogPrompt::run(request, answer))
            return;
        value = appSettings().customFontSize;
    }
    m_attributes->pointSize = qint16(value);
    noteChange(SizeChanged);
}

void PlotTextMenuAction::styleMenuTriggered(int value)
{
    m_attributes->styleFlags = qint16(value);
    noteChange(StyleChanged);
}

void PlotTextMenuAction::colorMenuTriggered(int value)
{
    // Returning before noteChange matters: an ignored colour must not replace the code of an
    // earlier choice or make the run count as changed.
    if (m_colourDisabled)
        return;
    m_attributes->color = qint16(value);
    noteChange(ColorChanged);
}

void PlotTextMenuAction::eraseBackgroundTriggered(bool checked)
{
    m_attributes->eraseBackground = checked;
    noteChange(EraseBackgroundChanged);
}
