#pragma once

#include <QDialog>

class QSpinBox;

// How many rows or columns the table editor appends: the caller's count
// shown selected, so that typing replaces it, and written back only on
// OK. Each kind keeps its own geometry for the program's run.
class TableCountDialog : public QDialog
{
    Q_OBJECT
public:
    struct Texts
    {
        const char *objectName;   // also the key of the saved geometry
        const char *title;
        const char *label;
        const char *labelName;
        const char *spinBoxName;
        int maximum;
    };

    ~TableCountDialog() override;

    void accept() override;

    QSpinBox *spinBox() const { return m_spin; }

protected:
    // count is the caller's and must outlive the dialog.
    TableCountDialog(int *count, const Texts &texts, QWidget *parent);

private:
    int *m_count;
    const char *m_geometryKey;
    QSpinBox *m_spin = nullptr;
};
