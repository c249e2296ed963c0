/*
 * Lays out the t test dialog, keeps the choices made in it and turns a result into report lines
 * and tables. Construction makes the widgets, gives them their captions and then calls
 * initFromDataWindow. After that the radio buttons pass a new test type to testTypeChanged, while
 * the correlation and F test boxes write straight into m_record. The report methods take their
 * names and figures from m_record and choose titles, columns and rows by its test type, so the
 * record must hold a result before their numbers mean anything.
 */
#include "datawindow/StudentT.h"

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
constexpr int SingleTitle = 324;
constexpr int PairedTitle = 325;
constexpr int EqualVarianceTitle = 326;
constexpr int UnequalVarianceTitle = 327;
constexpr int Group1Text = 328;
constexpr int Group2Text = 329;
constexpr int TestValueText = 330;
constexpr int DiscardedText = 331;
// The five numbers from here label the rows of groupInfoTable, the eight from MeanDifferenceText
// on those of resultsTable. Texts are fetched by number, so a changed value puts a wrong label
// beside a right figure.
constexpr int CountText = 332;
constexpr int MeanText = 333;
constexpr int VarianceText = 334;
constexpr int StdDevText = 335;
constexpr int StdErrText = 336;
constexpr int MeanDifferenceText = 337;
constexpr int DegreesText = 338;
constexpr int TValueText = 339;
constexpr int TProbabilityText = 340;
constexpr int CorrelationText = 341;
constexpr int CorrProbabilityText = 342;
constexpr int FValueText = 343;
constexpr int FProbabilityText = 344;
constexpr int BelowSmallestPText = 345;

QFrame *makeFrame(const char *name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// W must be constructible from a parent widget alone. It can't be deduced from the arguments, so
// each call names it, as in named<QLabel>("G1Label", frame). The parent deletes the widget, so the
// pointers kept in members are never deleted by hand.
template <class W>
W *named(const char *name, QWidget *parent)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

StudentT::StudentT(DataWindow *window, TestOptions *options, QWidget *parent)
    : GroupTestDialog(window, options, false, parent)
{
    setupStudentTUi();
    retranslateStudentTUi();
    // This runs here and not in the base constructor: a virtual call made there would not reach
    // the overrides of this class, and the widgets would not exist yet.
    initFromDataWindow(savedGeometry());
    // Without a window or options the slots below stay unconnected.
    if (!window || !options)
        return;
    // The signal is clicked, not toggled: it comes from the user's clicks and not from setChecked,
    // so showTestType and takeOptions can set the buttons without setting off these slots.
    connect(m_singleButton, &QRadioButton::clicked, this, &StudentT::singleClicked);
    connect(m_pairedButton, &QRadioButton::clicked, this, &StudentT::pairedClicked);
    connect(m_equalButton, &QRadioButton::clicked, this, &StudentT::unPairedEqualClicked);
    connect(m_unequalButton, &QRadioButton::clicked, this, &StudentT::unPairedUnEqualClicked);
    connect(m_corrCheck, &QCheckBox::clicked, this, &StudentT::cTestClicked);
    connect(m_fTestCheck, &QCheckBox::clicked, this, &StudentT::fTestClicked);
}

// One array shared by all dialogs of this class, empty until something is stored in it. The
// constructor and accept both go through this reference.
QByteArray &StudentT::savedGeometry()
{
    static QByteArray geometry;
    return geometry;
}

// Must run before anything else touches the widgets, since it also creates inherited ones such as
// m_groupList and m_results. Layouts made without a parent are taken over by the layout they are
// added to, and so in the end by outer, which belongs to the dialog.
void StudentT::setupStudentTUi()
{
    setObjectName(QStringLiteral("StudentT"));
    resize(551, 522);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_3"));
    auto *top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto *left = new QVBoxLayout;
    left->setObjectName(QStringLiteral("verticalLayout"));
    left->setSpacing(4);

    m_selectionLabel = named<QLabel>("GroupSelectionLabel", this);
    m_groupList = named<QListWidget>("VarGroupList", this);
    m_groupList->setSelectionMode(QAbstractItemView::SingleSelection);

    QFrame *frame = makeFrame("frame", this);
    auto *grid = new QGridLayout(frame);
    grid->setObjectName(QStringLiteral("gridLayout"));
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
    // The four radio buttons share this frame as their parent, and that alone makes them exclude
    // each other; no button group is involved. One moved to another parent would no longer be
    // unchecked with the rest.
    m_singleButton = named<QRadioButton>("SGButton", frame);
    m_pairedButton = named<QRadioButton>("PDButton", frame);
    m_equalButton = named<QRadioButton>("UPDEVButton", frame);
    m_unequalButton = named<QRadioButton>("UPDUVButton", frame);
    grid->addWidget(m_g1Button, 0, 0);
    grid->addWidget(m_g1Label, 0, 1);
    grid->addWidget(m_g2Button, 1, 0);
    grid->addWidget(m_g2Label, 1, 1);
    grid->addWidget(m_testValueLabel, 2, 0);
    grid->addWidget(m_testValueEdit, 2, 1);
    grid->addWidget(m_singleButton, 3, 0, 1, 2);
    grid->addWidget(m_pairedButton, 4, 0, 1, 2);
    grid->addWidget(m_equalButton, 5, 0, 1, 2);
    grid->addWidget(m_unequalButton, 6, 0, 1, 2);

    QFrame *frame2 = makeFrame("frame_2", this);
    auto *grid2 = new QGridLayout(frame2);
    grid2->setObjectName(QStringLiteral("gridLayout_2"));
    m_corrCheck = named<QCheckBox>("CorrCheck", frame2);
    m_fTestCheck = named<QCheckBox>("FTestCheck", frame2);
    m_showGroupCheck = named<QCheckBox>("ShowGroupCheck", frame2);
    grid2->addWidget(m_corrCheck, 0, 0);
    grid2->addWidget(m_fTestCheck, 0, 1);
    grid2->addWidget(m_showGroupCheck, 1, 0, 1, 2);

    left->addWidget(m_selectionLabel);
    left->addWidget(m_groupList);
    left->addWidget(frame);
    left->addWidget(frame2);

    auto *right = new QVBoxLayout;
    right->setObjectName(QStringLiteral("verticalLayout_2"));
    m_resultsLabel = named<QLabel>("ResultsLabel", this);
    m_results = named<QTextEdit>("ResultsTextEdit", this);
    m_results->setReadOnly(true);
    // Has to follow setReadOnly, which sets interaction flags of its own that let text be
    // selected. With none left the user can't select in the results.
    m_results->setTextInteractionFlags(Qt::NoTextInteraction);
    m_results->document()->setUndoRedoEnabled(false);
    right->addWidget(m_resultsLabel);
    right->addWidget(m_results);
    top->addLayout(left);
    top->addLayout(right);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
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

// Sets captions only and reads no state. The two group labels get filler text, so a later call
// would overwrite the names shown there. The test value's 0.0 is a placeholder: the edit itself
// stays empty.
void StudentT::retranslateStudentTUi()
{
    setWindowTitle(tr("Student t Test"));
    m_selectionLabel->setText(tr("Make Group Selections:"));
    m_g1Button->setText(tr("Group 1:"));
    m_g1Label->setText(tr("G1 Placeholder"));
    m_g2Button->setText(tr("Group 2:"));
    m_g2Label->setText(tr("G2 Placeholder"));
    m_testValueLabel->setText(tr("Test Value:"));
    m_testValueEdit->setPlaceholderText(tr("0.0"));
    m_singleButton->setText(tr("single group"));
    m_pairedButton->setText(tr("paired data"));
    m_equalButton->setText(tr("unpaired data with equal variance"));
    m_unequalButton->setText(tr("unpaired data with unequal variance"));
    m_corrCheck->setText(tr("Correlation"));
    m_fTestCheck->setText(tr("F Test"));
    m_showGroupCheck->setText(tr("Show group information"));
    m_resultsLabel->setText(tr("Results:"));
    m_copyButton->setText(tr("Copy Results to Clipboard"));
    m_printButton->setText(tr("Print Results"));
    m_okButton->setText(tr("OK"));
    m_calculateButton->setText(tr("Calculate"));
}

// Copies the options into the record first and sets the two boxes from the record, so that both
// agree from the start.
void StudentT::takeOptions(const TestOptions &options)
{
    m_record.testType = options.testType;
    m_record.testValue = options.testValue;
    m_record.showGroupInfo = options.showGroupInfo;
    m_record.fTest = options.fTest;
    m_record.correlation = options.correlation;
    m_corrCheck->setChecked(m_record.correlation);
    m_fTestCheck->setChecked(m_record.fTest);
}

// Hands back just the three switches; the test type and the test value are not written here.
void StudentT::storeOptions(TestOptions &options) const
{
    options.showGroupInfo = m_record.showGroupInfo;
    options.fTest = m_record.fTest;
    options.correlation = m_record.correlation;
}

// Brings the controls in line with a type without changing the record. All four buttons are
// cleared first, so a type outside the range leaves none checked.
void StudentT::showTestType(TestType type)
{
    // The type's number is the index into this array, so the order must follow the values of
    // TestType: index 0 checks the paired button, index 3 the single group one.
    QRadioButton *radios[] = {m_pairedButton, m_equalButton, m_unequalButton, m_singleButton};
    // Unchecking one of an exclusive group needs the group off for a moment.
    for (QRadioButton *radio : radios) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    const int index = int(type);
    if (index >= 0 && index < 4)
        radios[index]->setChecked(true);
    showGroupControls(type == TestType::SingleGroup);
    // Disabling a box neither unticks it nor clears its flag in the record. The choice survives a
    // change of type and back, which is why resultsTable tests the type as well as the flag.
    m_corrCheck->setEnabled(type == TestType::Paired);
    m_fTestCheck->setEnabled(type == TestType::Unpaired || type == TestType::UnequalVariance);
}

// This slot and the three after it only translate a button into a type; testTypeChanged does the
// rest.
void StudentT::singleClicked()
{
    testTypeChanged(int(TestType::SingleGroup));
}

void StudentT::pairedClicked()
{
    testTypeChanged(int(TestType::Paired));
}

void StudentT::unPairedEqualClicked()
{
    testTypeChanged(int(TestType::Unpaired));
}

void StudentT::unPairedUnEqualClicked()
{
    testTypeChanged(int(TestType::UnequalVariance));
}

// Only the flag changes here and no calculation starts; resultsTable looks at the flag when it is
// next called. The F test slot works the same way.
void StudentT::cTestClicked(bool on)
{
    m_record.correlation = on;
}

void StudentT::fTestClicked(bool on)
{
    m_record.fTest = on;
}

void StudentT::accept()
{
    acceptWith(savedGeometry());
}

// The title, group 1, and then either the test value or group 2. A paired test with 3 discarded
// points gives four lines, one with none gives three, and a single group always gives three.
QStringList StudentT::headingLines() const
{
    const QChar lf = textSyntaxChars()->lineFeed;
    // The switch has no default, so this title stands for a value outside the enumeration.
    int title = PairedTitle;
    switch (m_record.testType) {
    case TestType::SingleGroup: title = SingleTitle; break;
    case TestType::Paired: title = PairedTitle; break;
    case TestType::Unpaired: title = EqualVarianceTitle; break;
    case TestType::UnequalVariance: title = UnequalVarianceTitle; break;
    }
    // The title carries a line feed of its own besides being a separate entry.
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

// The table is a list of columns, not of rows: the labels first, then one column for each group. A
// single group test gives two columns, the other types three.
CellTable StudentT::groupInfoTable() const
{
    // The order here must match the label column below, entry by entry, as nothing else ties a
    // figure to its label. The name stands beside the empty corner cell.
    auto column = [](const QString &name, const GroupSummary &g) {
        return QVector<QString>{name, numberText(g.count), numberText(g.center), numberText(g.variance),
                                numberText(g.standardDeviation), numberText(g.standardError)};
    };
    CellTable table{{QString(), appText(CountText), appText(MeanText), appText(VarianceText),
                     appText(StdDevText), appText(StdErrText)},
                    column(m_record.group1Name, m_record.group1)};
    if (m_record.testType != TestType::SingleGroup)
        table << column(m_record.group2Name, m_record.group2);
    return table;
}

// Two columns of equal length, labels and values; whatever is added to one must be added to the
// other at the same place. A paired test with correlation on gives six rows, and with it off four.
CellTable StudentT::resultsTable() const
{
    QVector<QString> labels{appText(MeanDifferenceText), appText(DegreesText), appText(TValueText),
                            appText(TProbabilityText)};
    QVector<QString> values{numberText(m_record.difference), numberText(m_record.degreesOfFreedom),
                            numberText(m_record.t), probabilityText(m_record.tProbability, BelowSmallestPText)};
    const TestType type = m_record.testType;
    // A flag can still be set from an earlier type, so each pair of rows also needs a type it
    // applies to. With both flags set, a paired test shows the correlation and an unpaired one the
    // F test.
    if (m_record.correlation && type == TestType::Paired) {
        labels << appText(CorrelationText) << appText(CorrProbabilityText);
        values << numberText(m_record.r) << probabilityText(m_record.rProbability, BelowSmallestPText);
    } else if (m_record.fTest && (type == TestType::Unpaired || type == TestType::UnequalVariance)) {
        labels << appText(FValueText) << appText(FProbabilityText);
        values << numberText(m_record.f) << probabilityText(m_record.fProbability, BelowSmallestPText);
    }
    return {labels, values};
}
