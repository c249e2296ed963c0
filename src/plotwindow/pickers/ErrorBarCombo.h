#pragma once

#include "plotwindow/pickers/StyleComboBox.h"

#include <QStringList>

class QAction;

// Chooses an error-bar kind and, for the data-column kind, its column. The
// items stand for the types
//   0 "% of Value" 0, 1 "Fixed Value" 1, 2 "Standard Dev" 4,
//   3 "Standard Error" 2, 4 "Data Column" 3 (retitled with the column's
//   name), 5 "None" -1.
class ErrorBarCombo : public StyleComboBox
{
    Q_OBJECT
public:
    // The column submenu lists at most this many names, then "More...".
    static constexpr int MaxMenuColumns = 99;
    static constexpr int DataColumnItem = 4;

    explicit ErrorBarCombo(QWidget *parent = nullptr);
    ~ErrorBarCombo() override;

    // The item of a type and back; any other type is item 0, an index
    // outside the items type -1.
    static int indexForErrorType(int type);
    static int errorTypeForIndex(int index);

    int errorColumn() const { return m_column; }
    const QStringList &columnNames() const { return m_columnNames; }
    void setColumnNames(const QStringList &names);
    // Stores the column, retitles the column item and announces the column;
    // the current item stays.
    void setErrorColumn(int column);
    // Selects the item of the type without announcing it.
    void setErrorType(int type);

    void showPopup() override;

public slots:
    void doPercent(bool value);
    void doFixed(bool value);
    void doStdDev(bool value);
    void doStdError(bool value);
    void doNoError(bool value);
    void doTypeChanged(int value);
    // A column of the submenu, or -1 for the column dialog.
    void receiveMenuTriggered(QAction *action);

signals:
    void dataColumnChanged(int value);
    void errorTypeChanged(int value);

private:
    void takeColumn(int column);

    int m_column = -1;
    QStringList m_itemNames;
    QStringList m_columnNames;
    bool m_updating = false;
};
