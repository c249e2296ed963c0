#pragma once

#include "core/ResultTable.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

class QFont;
class QMimeData;

// What the Macro Results box of the macro instruction "view" shows and
// copies: registers 0 to n-1 under the program's title, beside their string
// registers when any of those is set.
struct MacroResults
{
    QString title;
    QStringList labels;     // string registers 0 to n-1 (missing ones empty)
    QVector<double> values; // registers 0 to n-1

    // Digits on the clipboard, whatever the display shows.
    static constexpr int CopiedDigits = 15;

    bool hasLabels() const;
    // The table's columns. With dataOnly, one column of the values alone;
    // otherwise the title over the values, or with labels two columns (the
    // title over the labels, an empty cell over the values). Values take
    // digits significant digits, trailing zeros stripped.
    CellTable columns(int digits, bool dataOnly) const;
    // The tab-separated copy at CopiedDigits, rows ended by LF; empty when
    // there is nothing to copy.
    QString copyText(bool dataOnly) const;
    // The box's size for the table drawn in font (the title in its bold
    // form): wide enough for the widest row and the title, tall enough for
    // every row.
    QSize boxSize(const CellTable &columns, const QFont &font) const;
};

// The clipboard's contents for a copy: the text with CR LF line ends and
// no trailing line end, and with a full copy the table-cells bytes and the
// picture of the table when they can be made. Null for an empty text.
QMimeData *macroResultsMimeData(const MacroResults &results, bool dataOnly, const QString &tableCellsMime);
