/*
 * Builds each filter string from a text id and a set of file kinds. Open lists are chosen by
 * dialog kind, save lists have a function each, and selectedFilterIndex turns the string a dialog
 * answers back into a position in the same list. Entries may share a kind, so their order tells
 * choices apart and must stay in step with the callers.
 */
#include "files/FileDialogFilters.h"

#include "core/AppServices.h"
#include "core/FileTypes.h"
#include "core/TextFileDialogs.h"

#include <QVector>

namespace {

struct FilterEntry
{
    int text;   // MiscStrings
    QVector<int> kinds;
};

QString filterText(const FilterEntry &entry)
{
    return appText(entry.text) + extensionPatterns(entry.kinds);
}

QStringList filterTexts(const QVector<FilterEntry> &entries)
{
    QStringList list;
    for (const FilterEntry &entry : entries)
        list.append(filterText(entry));
    return list;
}

const QVector<int> TextKinds = {0, 1, 2};
const QVector<int> AnyKind = {FileTypes::NoKind};
const QVector<int> PictureKinds = {20, 22, 23, 24, 25, 26, 16, 17, 29};
const QVector<int> WorkbookKinds = {10, 11, 12, 13, 14, 15};

// The picture entries shared by the plot and layout lists (indices 2 to 9).
const QVector<FilterEntry> PictureSaveEntries = {
    {194, {20}}, {195, {23}}, {196, {26}}, {197, {25}},
    {200, {29}}, {201, {30}}, {198, {27}}, {199, {28}},
};

} // namespace

QStringList fileDialogFilters(int kind)
{
    switch (kind) {
    case DialogFilterKind::Text:
        return filterTexts({{170, TextKinds}});
    case DialogFilterKind::MacroReplace:
    case DialogFilterKind::MacroAppend:
        return filterTexts({{174, {5}}});
    case DialogFilterKind::TextEncodings:
    case DialogFilterKind::TextEncodingsAgain:
        return textOpenFilters();
    case DialogFilterKind::Style:
        return filterTexts({{175, {8}}});
    case DialogFilterKind::PlotScript:
        return filterTexts({{176, {7}}});
    case DialogFilterKind::Data:
        return filterTexts({{168, {0, 1, 2, 3}}, {169, {3}}, {170, TextKinds}, {173, AnyKind}});
    case DialogFilterKind::Palette:
        return filterTexts({{178, {9}}});
    case DialogFilterKind::Documents: {
        // The first entry is the union of the groups below it: 0 to 8, then 10 to 15, then the
        // pictures. Kind 9 is left out and appears just in the Palette list. A kind added to entry
        // 169 must be added here by hand.
        QVector<int> readable = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        readable += WorkbookKinds;
        readable += PictureKinds;
        return filterTexts({{168, readable},
                            {169, {3, 4, 5, 6, 7, 8}},
                            {170, TextKinds},
                            {171, WorkbookKinds},
                            {172, PictureKinds},
                            {173, AnyKind}});
    }
    default:
        return QStringList();
    }
}

QString fileDialogFilter(int kind)
{
    return fileDialogFilters(kind).join(QStringLiteral(";;"));
}

QString allDocumentsFilter()
{
    return filterText({173, AnyKind});
}

QStringList dataSaveFilters()
{
    return filterTexts({{187, {3}}, {185, {0}}, {186, {1}}, {183, {0}}, {184, {0}}, {189, {3}}});
}

QStringList plotSaveFilters()
{
    // The eight picture entries follow at 2 to 9, so the pair appended after them takes 10 and 11.
    // All four plot entries carry kind 4, and only their position separates them.
    QVector<FilterEntry> entries = {{190, {4}}, {193, {4}}};
    entries += PictureSaveEntries;
    entries += {{192, {4}}, {191, {4}}};
    return filterTexts(entries);
}

QStringList layoutSaveFilters()
{
    QVector<FilterEntry> entries = {{202, {6}}, {203, {6}}};
    entries += PictureSaveEntries;
    entries += {{205, {6}}, {204, {6}}};
    return filterTexts(entries);
}

int selectedFilterIndex(const QStringList &filters, const QString &selected)
{
    const int exact = filterIndex(filters, selected);
    // An empty answer ends here, so it cannot match a filter whose name part is empty.
    if (exact >= 0 || selected.isEmpty())
        return exact;
    for (int i = filters.size() - 1; i >= 0; --i) {
        const QString &filter = filters.at(i);
        // Cutting at the last " (" leaves earlier parentheses in the name: "All Documents (*)" is
        // cut at 13, so "All Documents" is compared.
        const int patterns = filter.lastIndexOf(QStringLiteral(" ("));
        if (patterns >= 0 && filter.leftRef(patterns) == selected)
            return i;
    }
    return -1;
}
