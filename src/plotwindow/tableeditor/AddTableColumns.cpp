#include "plotwindow/tableeditor/AddTableColumns.h"

namespace {

const TableCountDialog::Texts kTexts = {"AddTableColumns", QT_TRANSLATE_NOOP("TableCountDialog", "Add Columns"),
                                        QT_TRANSLATE_NOOP("TableCountDialog", "Number of Columns?"),
                                        "ColumnNumLabel", "NumColumnsSpinBox", AddTableColumns::kMaximum};

} // namespace

AddTableColumns::AddTableColumns(int *count, QWidget *parent) : TableCountDialog(count, kTexts, parent) {}

AddTableColumns::~AddTableColumns() = default;
