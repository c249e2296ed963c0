/*
 * Builds the dialog for the rank tests and turns its record of results into report text. The
 * constructor makes the widgets, sets their texts and then lets the base class load the data,
 * while the three radio buttons pass a test type on to testTypeChanged. Options come in through
 * takeOptions and go back through storeOptions. The report methods only read m_record, whose test
 * type decides which lines, rows and columns appear.
 */
#include "datawindow/Wilcoxon.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "stats/TestOptions.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// MiscStrings numbers of the report.
constexpr int SingleTitle = 346;
constexpr int PairedTitle = 347;
constexpr int RankSumTitle = 348;
constexpr int Group1Text = 349;
constexpr int Group2Text = 350;
constexpr int TestValueText = 351;
constexpr int DiscardedText = 352;
constexpr int CountText = 353;
constexpr int MedianText = 354;
constexpr int MedianDifferenceText = 355;
constexpr int PositiveRanksText = 356;
constexpr int NegativeRanksText = 357;
constexpr int PValueText = 358;
constexpr int MethodText = 359;
constexpr int ExactText = 360;
constexpr int NormalText = 361;
constexpr int BelowSmallestPText = 362;
constexpr int Group1RanksText = 363;
constexpr int Group2RanksText = 364;
constexpr int Group1UText = 365;
constexpr int Group2UText = 366;

// The object name is set from Latin-1 text, and the parent owns the frame.
QFrame *makeFrame(const char *name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// Makes a widget of type W that its parent owns, and gives it the object name by which findChild
// or a style sheet can reach it.
template <class W>
W *named(const char *name, QWidget *parent)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

Wilcoxon::Wilcoxon(DataWindow *window, TestOptions *options, QWidget *parent)
    : GroupTestDialog(window, options, true, parent)
{
    setupWilcoxonUi();
    retranslateWilcoxonUi();
    // By now the widgets exist and virtual calls reach this class's overrides; neither is so while
    // the base constructor runs.
    initFromDataWindow(savedGeometry());
    // Without a window or options the dialog still has its full layout, but the test type buttons
    // stay unconnected.
    if (!window || !options)
        return;
    connect(m_singleButton, &QRadioButton::clicked, this, &Wilcoxon::singleClicked);
    connect(m_pairedButton, &QRadioButton::clicked, this, &Wilcoxon::pairedClicked);
    connect(m_unpairedButton, &QRadioButton::clicked, this, &Wilcoxon::unPairedClicked);
}

// One geometry serves all dialogs of this class for as long as the program runs. It is returned by
// reference, so the base class can read it when opening and write it in acceptWith.
QByteArray &Wilcoxon::savedGeometry()
{
    static QByteArray geometry;
    return geometry;
}

// Creates the widgets the base class works with, besides the three radio buttons of this class. It
// has to run before retranslateWilcoxonUi and initFromDataWindow, which use the pointers set here.
void Wilcoxon::setupWilcoxonUi()
{
    setObjectName(QStringLiteral("Wilcoxon"));
    resize(551, 525);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    auto *top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout1"));
    auto *left = new QVBoxLayout;
    left->setObjectName(QStringLiteral("verticalLayout1"));
    left->setSpacing(4);

    m_selectionLabel = named<QLabel>("GroupSelectionLabel", this);
    m_groupList = named<QListWidget>("VarGroupList", this);
    m_groupList->setSelectionMode(QAbstractItemView::SingleSelection);

    QFrame *frame = makeFrame("frame1", this);
    auto *grid = new QGridLayout(frame);
    grid->setObjectName(QStringLiteral("gridLayout_3"));
    m_g1Button = named<QPushButton>("G1Button", frame);
    m_g1Label = named<QLabel>("G1Label", frame);
    m_g2Button = named<QPushButton>("G2Button", frame);
    m_g2Label = named<QLabel>("G2Label", frame);
    // Column titles are shown as typed.
    m_g1Label->setTextFormat(Qt::PlainText);
    m_g2Label->setTextFormat(Qt::PlainText);
    m_testValueLabel = named<QLabel>("TestValueLabel", frame);
    m_testValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_testValueEdit = named<QLineEdit>("TestValueEdit", frame);
    m_singleButton = named<QRadioButton>("SGButton", frame);
    m_pairedButton = named<QRadioButton>("PDButton", frame);
    m_unpairedButton = named<QRadioButton>("UPGButton", frame);
    grid->addWidget(m_g1Button, 0, 0);
    grid->addWidget(m_g1Label, 0, 1);
    grid->addWidget(m_g2Button, 1, 0);
    grid->addWidget(m_g2Label, 1, 1);
    grid->addWidget(m_testValueLabel, 2, 0);
    grid->addWidget(m_testValueEdit, 2, 1);
    grid->addWidget(m_singleButton, 3, 0, 1, 2);
    grid->addWidget(m_pairedButton, 4, 0, 1, 2);
    grid->addWidget(m_unpairedButton, 5, 0, 1, 2);

    QFrame *frame2 = makeFrame("frame2", this);
    auto *grid2 = new QGridLayout(frame2);
    grid2->setObjectName(QStringLiteral("gridLayout_4"));
    m_showGroupCheck = named<QCheckBox>("ShowGroupCheck", frame2);
    grid2->addWidget(m_showGroupCheck, 0, 0, 1, 2);

    left->addWidget(m_selectionLabel);
    left->addWidget(m_groupList);
    left->addWidget(frame);
    left->addWidget(frame2);

    auto *right = new QVBoxLayout;
    right->setObjectName(QStringLiteral("verticalLayout2"));
    m_resultsLabel = named<QLabel>("ResultsLabel", this);
    m_results = named<QTextEdit>("ResultsTextEdit", this);
    m_results->setReadOnly(true);
    // With no text interaction the results can be neither selected nor edited by mouse or
    // keyboard, which leaves the copy button as the way to take them out.
    m_results->setTextInteractionFlags(Qt::NoTextInteraction);
    m_results->document()->setUndoRedoEnabled(false);
    right->addWidget(m_resultsLabel);
    right->addWidget(m_results);
    top->addLayout(left);
    top->addLayout(right);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout2"));
    m_copyButton = named<QPushButton>("CopyToClipButton", this);
    m_printButton = named<QPushButton>("PrintResultsButton", this);
    m_okButton = named<QPushButton>("OKButton", this);
    m_calculateButton = named<QPushButton>("CalculateButton", this);
    buttons->addWidget(m_copyButton);
    buttons->addWidget(m_printButton);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_calculateButton);

    outer->addLayout(top);
    outer->addLayout(buttons);
}

// The two group labels get only a stand-by text here; the names of the chosen columns have to
// replace it later.
void Wilcoxon::retranslateWilcoxonUi()
{
    setWindowTitle(tr("Wilcoxon Test"));
    m_selectionLabel->setText(tr("Make Group Selections:"));
    m_g1Button->setText(tr("Group 1:"));
    m_g1Label->setText(tr("G1 Placeholder"));
    m_g2Button->setText(tr("Group 2:"));
    m_g2Label->setText(tr("G2 Placeholder"));
    m_testValueLabel->setText(tr("Test Value:"));
    m_testValueEdit->setPlaceholderText(tr("0.0"));
    m_singleButton->setText(tr("single group"));
    m_pairedButton->setText(tr("paired data"));
    m_unpairedButton->setText(tr("unpaired data"));
    m_showGroupCheck->setText(tr("Show group information"));
    m_resultsLabel->setText(tr("Results:"));
    m_copyButton->setText(tr("Copy Results to Clipboard"));
    m_printButton->setText(tr("Print Results"));
    m_okButton->setText(tr("OK"));
    m_calculateButton->setText(tr("Calculate"));
}

void Wilcoxon::takeOptions(const TestOptions &options)
{
    // A remembered unequal-variance test has no rank test: it becomes the
    // unpaired one, in the shared options too.
    TestOptions &shared = *m_options;
    // This comes before options is read below, so a caller that passes the shared options
    // themselves gets Unpaired in the record too.
    if (shared.testType == TestType::UnequalVariance)
        shared.testType = TestType::Unpaired;
    m_record.testType = options.testType;
    m_record.testValue = options.testValue;
    m_record.showGroupInfo = options.showGroupInfo;
    // Neither an F test nor a correlation belongs to a rank test, so both are switched off
    // whatever the remembered options say.
    m_record.fTest = false;
    m_record.correlation = false;
}

void Wilcoxon::storeOptions(TestOptions &options) const
{
    // Only the group information choice is written back here; test type and test value are left
    // alone.
    options.showGroupInfo = m_record.showGroupInfo;
}

void Wilcoxon::showTestType(TestType type)
{
    for (QRadioButton *radio : {m_pairedButton, m_unpairedButton, m_singleButton}) {
        // An auto-exclusive button that is checked cannot be unchecked by setChecked(false), so
        // exclusiveness is lifted while the button is cleared and then put back. Without this the
        // old choice could stay on when no button is to be checked.
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    switch (type) {
    case TestType::Paired: m_pairedButton->setChecked(true); break;
    case TestType::Unpaired: m_unpairedButton->setChecked(true); break;
    case TestType::SingleGroup: m_singleButton->setChecked(true); break;
    // No button stands for this type, so all three stay clear.
    case TestType::UnequalVariance: break;
    }
    // The argument is true only for the single group, the one test that compares with a typed
    // value instead of a second group.
    showGroupControls(type == TestType::SingleGroup);
}

void Wilcoxon::singleClicked()
{
    testTypeChanged(int(TestType::SingleGroup));
}

void Wilcoxon::pairedClicked()
{
    testTypeChanged(int(TestType::Paired));
}

void Wilcoxon::unPairedClicked()
{
    testTypeChanged(int(TestType::Unpaired));
}

void Wilcoxon::accept()
{
    // The base class does the closing work; this override only supplies the geometry store of this
    // class.
    acceptWith(savedGeometry());
}

QStringList Wilcoxon::headingLines() const
{
    const QChar lf = textSyntaxChars()->lineFeed;
    // The paired title is the starting value and stays for any type other than single group and
    // unpaired.
    int title = PairedTitle;
    if (m_record.testType == TestType::SingleGroup)
        title = SingleTitle;
    else if (m_record.testType == TestType::Unpaired)
        title = RankSumTitle;
    // The title carries a line feed of its own besides whatever the caller puts between lines. An
    // unpaired test with 3 discarded points gives four lines: title, group 1, group 2 and the
    // count 3. A single group gives three: title, group 1 and test value.
    QStringList lines{appText(title) + lf, groupHeading(Group1Text, m_record.group1Name)};
    if (m_record.testType == TestType::SingleGroup) {
        lines << groupHeading(TestValueText, numberText(m_record.testValue));
    } else {
        lines << groupHeading(Group2Text, m_record.group2Name);
        if (m_record.discardedPoints != 0)
            lines << groupHeading(DiscardedText, QString::number(m_record.discardedPoints));
    }
    return lines;
}

CellTable Wilcoxon::groupInfoTable() const
{
    // The first row holds the column headings above an empty corner cell. A single group makes a
    // table of 2 rows, two groups one of 3, each with 3 columns.
    CellTable table{{QString(), appText(CountText), appText(MedianText)},
                    {m_record.group1Name, numberText(m_record.group1.count), numberText(m_record.group1.center)}};
    if (m_record.testType != TestType::SingleGroup)
        table << QVector<QString>{m_record.group2Name, numberText(m_record.group2.count),
                                  numberText(m_record.group2.center)};
    return table;
}

CellTable Wilcoxon::resultsTable() const
{
    const QString method = appText(m_record.exactProbability ? ExactText : NormalText);
    // Both table forms share the method and probability texts, so they are made once. The number
    // of the text for very small probabilities is handed on with the value.
    const QString p = probabilityText(m_record.rankProbability, BelowSmallestPText);
    // The rank-sum test reports a rank sum and a U value for each group, 7 columns in all; the
    // headings and the values below them must keep the same order.
    if (m_record.testType == TestType::Unpaired)
        return {{appText(MedianDifferenceText), appText(Group1RanksText), appText(Group2RanksText),
                 appText(Group1UText), appText(Group2UText), appText(PValueText), appText(MethodText)},
                {numberText(m_record.difference), numberText(m_record.group1.rankSum),
                 numberText(m_record.group2.rankSum), numberText(m_record.group1.uStatistic),
                 numberText(m_record.group2.uStatistic), p, method}};
    // Single group and paired data share this form of 5 columns, with the sums of positive and
    // negative ranks in place of the group sums.
    return {{appText(MedianDifferenceText), appText(PositiveRanksText), appText(NegativeRanksText),
             appText(PValueText), appText(MethodText)},
            {numberText(m_record.difference), numberText(m_record.positiveRankSum),
             numberText(m_record.negativeRankSum), p, method}};
}
