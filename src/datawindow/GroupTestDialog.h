#pragma once

#include "core/ResultTable.h"
#include "stats/GroupTestRecord.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class DataWindow;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextCursor;
class QTextEdit;
struct TestOptions;

// What the Student t and Wilcoxon dialogs share: the column list and the
// group picking, the test value, Calculate with its results view, copy and
// print. Each dialog builds its own widgets into these members, then calls
// initFromDataWindow; it supplies the radios of its test types and the
// texts of its report. The dialogs read the data window and never change
// it; TestOptions changes only when a dialog closes with OK.
//
// Data-window texts (column titles, labels) are written into the report
// as plain text, never read as markup.
class GroupTestDialog : public QDialog
{
    Q_OBJECT
public:
    ~GroupTestDialog() override;

    const GroupTestRecord &record() const { return m_record; }
    bool nextGroup() const { return m_nextGroup; }

    // The report: heading lines (each ending with LF), the group table and
    // the results table, each a list of columns.
    virtual QStringList headingLines() const = 0;
    virtual CellTable groupInfoTable() const = 0;
    virtual CellTable resultsTable() const = 0;
    // The report at the cursor, the tables with the given alignment.
    void writeResults(QTextCursor &cursor, Qt::Alignment tableAlignment) const;
    // The clipboard text before the line ends are made the platform's.
    QString clipboardText() const;

    // A P text: "< .0001" (of the given MiscStrings number) below 0.0001,
    // else the number in 6 digits.
    static QString probabilityText(double p, int belowText);
    static QString numberText(double x);

public slots:
    void G1Clicked();
    void G2Clicked();
    void itemDoubleClicked(QListWidgetItem *item);
    void testTypeChanged(int testType);
    void showGroupClicked(bool on);
    void doCalculate();
    void copyToClipboard();
    void printResults();

protected:
    GroupTestDialog(DataWindow *window, TestOptions *options, bool rankTest, QWidget *parent);

    // After the widgets exist: fills the list, preselects a row, takes the
    // options, shows the test type and restores the saved geometry.
    void initFromDataWindow(QByteArray &savedGeometry);
    // Writes the test type, the test value (and, through storeOptions, the
    // flags) back to the options and the geometry into savedGeometry.
    void acceptWith(QByteArray &savedGeometry);
    // The option fields this dialog owns, from the record into the options
    // and back.
    virtual void takeOptions(const TestOptions &options) = 0;
    virtual void storeOptions(TestOptions &options) const = 0;
    // Checks the radio of the test type and shows the controls it uses.
    virtual void showTestType(TestType type) = 0;
    // The test value line and the group 2 controls by test type.
    void showGroupControls(bool single);
    // Named texts of the report.
    QString groupHeading(int text, const QString &name) const;

    DataWindow *m_window = nullptr;
    TestOptions *m_options = nullptr;
    bool m_nextGroup = true;
    GroupTestRecord m_record;

    QLabel *m_selectionLabel = nullptr;
    QListWidget *m_groupList = nullptr;
    QPushButton *m_g1Button = nullptr;
    QLabel *m_g1Label = nullptr;
    QPushButton *m_g2Button = nullptr;
    QLabel *m_g2Label = nullptr;
    QLabel *m_testValueLabel = nullptr;
    QLineEdit *m_testValueEdit = nullptr;
    QCheckBox *m_showGroupCheck = nullptr;
    QLabel *m_resultsLabel = nullptr;
    QTextEdit *m_results = nullptr;
    QPushButton *m_copyButton = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_calculateButton = nullptr;

private:
    void pickGroup(bool group1);
};
