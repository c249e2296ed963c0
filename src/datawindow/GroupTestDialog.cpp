/*
 * Runs the part of a group test dialog that is common to the kinds of test. The controls fill
 * m_record; doCalculate() passes it to the function for its test type and writes a report only on
 * success. View, printout and clipboard text are built from the same headings and tables of the
 * derived class, and copying and printing need hasResults. A derived class must create its widgets
 * before it calls initFromDataWindow(). The options are written back in acceptWith().
 */
#include "datawindow/GroupTestDialog.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "data/NumberFormatting.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "datawindow/GroupTests.h"
#include "datawindow/ResultReport.h"
#include "stats/TestOptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// MiscStrings numbers.
constexpr int TwoBlanksText = 35;
constexpr int ColonText = 36;

constexpr int ShownDigits = 6;
constexpr int GeneralNotation = 2;
constexpr double SmallestShownP = 0.0001;
constexpr int ReportPointSize = 10;
constexpr int BoldWeight = 75;

} // namespace

GroupTestDialog::GroupTestDialog(DataWindow *window, TestOptions *options, bool rankTest, QWidget *parent)
    : QDialog(parent), m_window(window), m_options(options), m_record(rankTest, TestType::Paired)
{
}

GroupTestDialog::~GroupTestDialog() = default;

QString GroupTestDialog::numberText(double x)
{
    return formatNumber(x, ShownDigits, GeneralNotation, false);
}

// The limit itself is a number: 0.0001 goes to numberText(), 0.00009 gives the fixed text. A NaN
// compares false and goes to numberText() too.
QString GroupTestDialog::probabilityText(double p, int belowText)
{
    return p < SmallestShownP ? appText(belowText) : numberText(p);
}

QString GroupTestDialog::groupHeading(int text, const QString &name) const
{
    return appText(text) + appText(ColonText) + appText(TwoBlanksText) + name + textSyntaxChars()->lineFeed;
}

void GroupTestDialog::initFromDataWindow(QByteArray &savedGeometry)
{
    m_calculateButton->setDefault(true);
    // accept() is virtual, so OK reaches the override of a derived class.
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    if (!m_window || !m_options) {
        reject();
        return;
    }
    const Worksheet &sheet = *m_window->worksheet();
    // pickGroup() takes the list row as the column number, so the items must stay in column order
    // with none left out.
    for (const ColumnSelectionInfo &info : sheet.columnSelectionInfos(0, -1))
        m_groupList->addItem(info.name);

    const DataTableCellRange range = sheet.selectionRange();
    // A block that starts in column 3 preselects row 3; a single selected cell preselects the
    // first row.
    const int row = range.isSingleCell() ? 0 : range.startColumn;
    m_groupList->clearSelection();
    m_groupList->setCurrentRow(row);
    if (QListWidgetItem *item = m_groupList->item(row))
        item->setSelected(true);

    // Has to come before the lines below, which show the test type, test value and flag from the
    // record.
    takeOptions(*m_options);
    m_g1Label->clear();
    m_g2Label->clear();
    testTypeChanged(int(m_record.testType));
    m_testValueEdit->setText(numberText(m_record.testValue));
    m_showGroupCheck->setChecked(m_record.showGroupInfo);

    connect(m_showGroupCheck, &QCheckBox::clicked, this, &GroupTestDialog::showGroupClicked);
    connect(m_g1Button, &QPushButton::clicked, this, &GroupTestDialog::G1Clicked);
    connect(m_g2Button, &QPushButton::clicked, this, &GroupTestDialog::G2Clicked);
    connect(m_calculateButton, &QPushButton::clicked, this, &GroupTestDialog::doCalculate);
    connect(m_copyButton, &QPushButton::clicked, this, &GroupTestDialog::copyToClipboard);
    connect(m_printButton, &QPushButton::clicked, this, &GroupTestDialog::printResults);
    connect(m_groupList, &QListWidget::itemDoubleClicked, this, &GroupTestDialog::itemDoubleClicked);

    if (!savedGeometry.isEmpty())
        restoreGeometry(savedGeometry);
}

void GroupTestDialog::acceptWith(QByteArray &savedGeometry)
{
    // Read again here because the value may have been edited since the last calculation, or never
    // calculated with.
    QString text = m_testValueEdit->text();
    m_record.testValue = parseNumberInPlace(text);
    if (m_options) {
        m_options->testType = m_record.testType;
        m_options->testValue = m_record.testValue;
        storeOptions(*m_options);
    }
    savedGeometry = saveGeometry();
    QDialog::accept();
}

// Puts the selected column into a group and aims the next double click at the other one. Double
// clicks on columns 2, 5 and 7 set group 1 to 2, group 2 to 5, then group 1 to 7. A single-group
// test fills group 1 whichever way it is called.
void GroupTestDialog::pickGroup(bool group1)
{
    QListWidgetItem *item = m_groupList->currentItem();
    if (!item || !item->isSelected() || !m_window)
        return;
    int column = m_groupList->row(item);
    m_window->worksheet()->clampColumn(column);
    const bool first = m_record.testType == TestType::SingleGroup || group1;
    if (first) {
        m_g1Label->setText(item->text());
        m_record.group1Column = column;
    } else {
        m_g2Label->setText(item->text());
        m_record.group2Column = column;
    }
    // The current item survives this, but the isSelected() check above then refuses it until a row
    // is selected again.
    m_groupList->clearSelection();
    m_nextGroup = !first;
}

void GroupTestDialog::G1Clicked()
{
    pickGroup(true);
}

void GroupTestDialog::G2Clicked()
{
    pickGroup(false);
}

void GroupTestDialog::itemDoubleClicked(QListWidgetItem *item)
{
    Q_UNUSED(item);
    pickGroup(m_nextGroup);
}

// The number is cast unchecked, so it must be a TestType value.
void GroupTestDialog::testTypeChanged(int testType)
{
    m_record.testType = TestType(testType);
    showTestType(m_record.testType);
}

// Group 2 and the test value replace each other: a single group is compared with a value, the
// other types compare two columns.
void GroupTestDialog::showGroupControls(bool single)
{
    m_g2Button->setVisible(!single);
    m_g2Label->setVisible(!single);
    m_testValueLabel->setVisible(single);
    m_testValueEdit->setVisible(single);
}

void GroupTestDialog::showGroupClicked(bool on)
{
    m_record.showGroupInfo = on;
}

void GroupTestDialog::doCalculate()
{
    // Emptied before the checks, so a run that stops early leaves no earlier figures on view.
    m_results->clear();
    m_record.resetResults();
    const bool single = m_record.testType == TestType::SingleGroup;
    // A negative column stops the run, and so does the same column in both groups, such as 3 and
    // 3. A single-group test ignores group 2.
    if (m_record.group1Column < 0
        || (!single && (m_record.group2Column < 0 || m_record.group1Column == m_record.group2Column))) {
        appBeep();
        return;
    }
    QString text = m_testValueEdit->text();
    m_record.testValue = parseNumberInPlace(text);
    // A null sheet may be passed on: the test functions answer it with failure.
    const Worksheet *sheet = m_window ? m_window->worksheet() : nullptr;
    // Starts as failed, so a type that matches no case writes no report.
    bool failed = true;
    switch (m_record.testType) {
    case TestType::Paired:
        failed = pairedGroupTest(sheet, m_record);
        break;
    case TestType::Unpaired:
    case TestType::UnequalVariance:
        failed = unpairedGroupTest(sheet, m_record);
        break;
    case TestType::SingleGroup:
        failed = singleGroupTest(sheet, m_record);
        break;
    }
    // The test functions show their own messages, so this return is silent.
    if (failed || !m_record.hasResults)
        return;
    QTextCursor cursor = m_results->textCursor();
    writeResultReport(cursor, [this](QTextCursor &at) { writeResults(at, Qt::AlignHCenter); });
}

void GroupTestDialog::writeResults(QTextCursor &cursor, Qt::Alignment tableAlignment) const
{
    const QChar lf = textSyntaxChars()->lineFeed;
    // Kept so that the bold of the first line does not carry over to the later ones.
    const QTextCharFormat base = cursor.charFormat();
    const QStringList lines = headingLines();
    for (int i = 0; i < lines.size(); ++i) {
        QTextCharFormat format = base;
        if (i == 0)
            format.setFontWeight(BoldWeight);
        // Plain text: a column title is shown as typed.
        cursor.insertText(lines.at(i), format);
    }
    cursor.insertText(QString(lf), base);

    QTextCharFormat format = base;
    format.setFontPointSize(ReportPointSize);
    cursor.setCharFormat(format);
    const QVector<int> alignments{Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter};
    if (m_record.showGroupInfo) {
        insertResultTable(cursor, groupInfoTable(), false, alignments, tableAlignment, 1.0, 4.0, {});
        // Leaves the table, so that the blank line and the next table do not land in a cell. This
        // relies on the report being the last content of the document.
        cursor.movePosition(QTextCursor::End);
        cursor.setCharFormat(format);
        cursor.insertText(QString(lf) + lf, format);
    }
    insertResultTable(cursor, resultsTable(), false, alignments, tableAlignment, 1.0, 4.0, {});
    cursor.movePosition(QTextCursor::End);
}

QString GroupTestDialog::clipboardText() const
{
    const QChar lf = textSyntaxChars()->lineFeed;
    // Each heading line brings its own line end, hence the empty separator. The parts follow the
    // order of writeResults().
    QString text = headingLines().join(QString()) + lf;
    if (m_record.showGroupInfo)
        text += joinTableText(groupInfoTable(), false) + lf + lf;
    text += joinTableText(resultsTable(), false);
    return text;
}

// Without results this does nothing, while printResults() beeps.
void GroupTestDialog::copyToClipboard()
{
    if (!m_record.hasResults)
        return;
    copyResultText(clipboardText());
}

void GroupTestDialog::printResults()
{
    if (!m_record.hasResults) {
        appBeep();
        return;
    }
    printResultReport([this](QTextCursor &cursor) { writeResults(cursor, Qt::AlignLeft); }, this);
}
