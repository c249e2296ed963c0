/*
 * Turns one cell into its shown text, testing the has-value bit but not the mask, so a masked cell
 * still gives its text.
 */
#include "data/CellDisplayText.h"

#include "data/NumberFormatting.h"

QString cellDisplayText(const DataColumnPtr &column, int row)
{
    if (!column || row < 0 || row >= column->rowCount() || !column->hasValue(row))
        return QString();
    if (column->type() == AbstractDataColumn::TextType)
        return column->text(row);
    return formatColumnValue(column->value(row), column->info, column->type());
}
