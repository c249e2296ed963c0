#pragma once

#include <QDialog>

class QCheckBox;
class QSpinBox;
struct ZPTableOptions;

// "Format Options": a table's minimum row and column sizes (points) and
// its packing and fixed-size switches. The caller's options change only
// when the dialog is accepted.
class ZPTableFormatOptions : public QDialog
{
    Q_OBJECT
public:
    // options is the caller's and must outlive the dialog.
    explicit ZPTableFormatOptions(ZPTableOptions *options, QWidget *parent = nullptr);
    ~ZPTableFormatOptions() override;

    void accept() override;

private:
    ZPTableOptions *m_options;
    QSpinBox *m_minRow = nullptr;
    QSpinBox *m_minColumn = nullptr;
    QCheckBox *m_packRows = nullptr;
    QCheckBox *m_packColumns = nullptr;
    QCheckBox *m_fixedRowSize = nullptr;
    QCheckBox *m_fixedColumnSize = nullptr;
};
