#pragma once

#include <QString>
#include <QStringList>

// The name filters of the document open and save dialogs. Each filter is a
// MiscStrings name followed by the patterns of its file kinds; a dialog
// takes a list joined with ";;" and answers the selected entry, whose
// position (filterIndex) says what to do.

namespace DialogFilterKind {
constexpr int Text = 0;
constexpr int MacroReplace = 1;
constexpr int MacroAppend = 2;
constexpr int TextEncodings = 3;
constexpr int Style = 4;
constexpr int PlotScript = 5;
constexpr int Data = 6;
constexpr int TextEncodingsAgain = 7;
constexpr int Palette = 8;
constexpr int Documents = 9;
} // namespace DialogFilterKind

// The filters of an open dialog joined with ";;"; empty above kind 9.
QString fileDialogFilter(int dialogFilterKind);
QStringList fileDialogFilters(int dialogFilterKind);
// "All Documents (*)", which the data and document Open dialogs may start with.
QString allDocumentsFilter();

// The Save As lists of data, plot and layout windows, by index.
QStringList dataSaveFilters();
QStringList plotSaveFilters();
QStringList layoutSaveFilters();

// The position of the filter a dialog answered: its whole text, or its name
// alone, which is what a dialog that hides the patterns may give back; the
// last equal entry counts, -1 for none.
int selectedFilterIndex(const QStringList &filters, const QString &selected);
