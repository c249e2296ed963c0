#pragma once

#include "plotwindow/tableeditor/TableCountDialog.h"

// "Add Rows": how many rows to append to the edited table, 1 to 64.
class AddTableRows : public TableCountDialog
{
    Q_OBJECT
public:
    static constexpr int kMaximum = 64;

    explicit AddTableRows(int *count, QWidget *parent = nullptr);
    ~AddTableRows() override;
};
