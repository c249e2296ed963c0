#pragma once

#include "data/ColumnSelectionInfo.h"
#include "stats/AnovaEngine.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVector>

class DataWindow;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextCursor;
class QTextEdit;

// The analysis of variance, Kruskal-Wallis and Friedman tests on the
// columns of one data window. The user moves columns from the variable
// list into the dependent and factor lists; Calculate checks the choice,
// runs the engine and writes its report into the results view, which Copy
// and Print take while the last Calculate has results. The dialog reads
// the window and never changes it; only its geometry outlives it, and only
// when it closes with OK.
//
// The variable list keeps one row per column, the row being the column's
// index; a column moved into another list is hidden there, not removed.
class Anova : public QDialog
{
    Q_OBJECT
public:
    Anova(DataWindow *window, AnovaTestFamily family, QWidget *parent = nullptr);
    ~Anova() override;

    void accept() override;

    const AnovaEngine &engine() const { return m_engine; }
    // How many factor columns the factor list takes: 1 for Kruskal-Wallis,
    // 2 otherwise (Friedman hides the list and reads none).
    int factorLimit() const;

    // The report of the last run's results, as the results view shows it
    // and as the clipboard gets it (LF line ends); nothing without results.
    void writeReport(QTextCursor &cursor, Qt::Alignment tableAlignment) const;
    QString reportText() const;

    // The place of the dialog last closed with OK, for this run.
    static QByteArray &savedGeometry();

public slots:
    void dependentAdd();
    void dependentRemove();
    void factorAdd();
    void factorRemove();
    void VSelectionChanged();
    void VCurrentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void DSelectionChanged();
    void DCurrentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void FSelectionChanged();
    void FCurrentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void doCalculate();
    void copyToClipboard();
    void printResults();

private:
    void setupAnovaUi();
    void retranslateAnovaUi();
    void adaptToFamily();
    void initFromDataWindow();
    void updateButtons();
    // Moves the selected visible rows of the variable list into the list,
    // at most limit entries in all.
    void addSelected(QVector<ColumnSelectionInfo> &entries, QListWidget *list, int limit);
    void removeSelected(QVector<ColumnSelectionInfo> &entries, QListWidget *list);
    QString windowName() const;

    QPointer<DataWindow> m_window;
    AnovaEngine m_engine;
    QVector<ColumnSelectionInfo> m_allColumns;
    QVector<ColumnSelectionInfo> m_dependentColumns;
    QVector<ColumnSelectionInfo> m_factorColumns;

    QLabel *m_columnLabel = nullptr;
    QLabel *m_dependentLabel = nullptr;
    QListWidget *m_varGroupList = nullptr;
    QPushButton *m_dependentAdd = nullptr;
    QPushButton *m_dependentRemove = nullptr;
    QPushButton *m_factorAdd = nullptr;
    QPushButton *m_factorRemove = nullptr;
    QListWidget *m_dependentList = nullptr;
    QCheckBox *m_repeatCheck = nullptr;
    QLabel *m_repeatTitle = nullptr;
    QLineEdit *m_repeatTitleEdit = nullptr;
    QLabel *m_factorLabel = nullptr;
    QLabel *m_postHocLabel = nullptr;
    QLabel *m_alphaLabel = nullptr;
    QListWidget *m_factorList = nullptr;
    QComboBox *m_postHocCombo = nullptr;
    QComboBox *m_alphaCombo = nullptr;
    QTextEdit *m_results = nullptr;
    QPushButton *m_copyButton = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_calculateButton = nullptr;
};
