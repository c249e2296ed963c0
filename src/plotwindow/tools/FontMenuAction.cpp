/*
 * Resolves a triggered font entry to a family, from the list or through the font dialog, then
 * stores it and signals it.
 */
#include "plotwindow/tools/FontMenuAction.h"

#include "core/RecentFonts.h"
#include "plot/PlotDialogPrompt.h"

#include <QAction>

FontMenuAction::FontMenuAction(const QString &family, const QStringList &fontList, QWidget *parent)
    : QWidget(parent), m_family(family), m_fontList(fontList)
{
}

void FontMenuAction::actionTriggered(QAction *action)
{
    if (!action)
        return;
    const int index = action->data().toInt();
    if (index == -1)
        return;
    QString chosen;
    // With 8 families, 0 to 7 pick from the list and 8 opens the dialog.
    if (index >= 0 && index < m_fontList.size()) {
        chosen = m_fontList.at(index);
    } else {
        PlotDialogRequest request;
        request.kind = PlotDialogKind::FontSelection;
        PlotDialogAnswer answer;
        // The dialog starts from the current family; cancelling or an empty answer changes
        // nothing.
        answer.fontFamily = m_family;
        if (!PlotDialogPrompt::run(request, answer) || answer.fontFamily.isEmpty())
            return;
        chosen = answer.fontFamily;
        RecentFonts::instance()->addFamily(chosen);
    }
    m_family = chosen;
    m_changed = true;
    emit fontMenuActionTriggered(m_family);
}
