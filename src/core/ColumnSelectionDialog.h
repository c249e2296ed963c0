#pragma once

#include <QDialog>
#include <QStringList>

class QDialogButtonBox;
class QTableWidget;

// One column of a data window, picked by its name ("Select Column" unless
// the caller names the dialog otherwise). The caller's int is the row to
// start on (-1 or past the end: none) and, once the dialog is accepted,
// the row chosen, always within the list (0 when there is none); Cancel
// leaves it as it was. Once a row is selected it stays selected. The size
// and place of the last accepted one come back for the rest of the run.
class ColumnSelectionDialog : public QDialog
{
    Q_OBJECT
public:
    ColumnSelectionDialog(int *index, const QStringList &names, const QString &title = QString(),
                          QWidget *parent = nullptr);

    QTableWidget *columnList() const { return m_columnList; }

public slots:
    void accept() override;
    void doSelectionChanged();
    // Accepts as OK does.
    void doCellDblClicked(int row, int column);

private:
    void setupUi();

    int *m_index;
    QStringList m_names;
    QTableWidget *m_columnList = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
