#pragma once

#include "plotwindow/tableeditor/TableCountDialog.h"

// "Add Columns": how many columns to append to the edited table, 1 to 16.
class AddTableColumns : public TableCountDialog
{
    Q_OBJECT
public:
    static constexpr int kMaximum = 16;

    explicit AddTableColumns(int *count, QWidget *parent = nullptr);
    ~AddTableColumns() override;
};
