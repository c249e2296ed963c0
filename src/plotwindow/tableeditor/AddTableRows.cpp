#include "plotwindow/tableeditor/AddTableRows.h"

namespace {

const TableCountDialog::Texts kTexts = {"AddTableRows", QT_TRANSLATE_NOOP("TableCountDialog", "Add Rows"),
                                        QT_TRANSLATE_NOOP("TableCountDialog", "Number of Rows?"),
                                        "RowNumLabel", "NumRowsSpinBox", AddTableRows::kMaximum};

} // namespace

AddTableRows::AddTableRows(int *count, QWidget *parent) : TableCountDialog(count, kTexts, parent) {}

AddTableRows::~AddTableRows() = default;
