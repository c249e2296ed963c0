/*
 * Drives the Bin Data dialog: the widgets come from the form, the numbers from m_binning, and this
 * code carries data between them. Opening gathers the columns, puts the stored codes on the radio
 * buttons and computes bins without reading the fields, whereas Recalculate reads the fields
 * first. Either way the table is refilled, the fields are rewritten with the range in use and the
 * preview follows the column the table is scrolled to. Changing units, sample position or export
 * format recounts nothing. The caller's settings are written on OK alone.
 */
#include "binning/BinData.h"

#include "binning/BDProxyStyle.h"
#include "binning/BinDataForm.h"
#include "binning/histogram.h"
#include "core/AppServices.h"
#include "core/BinSettings.h"
#include "core/DialogGeometry.h"
#include "data/NumberFormatting.h"
#include "datawindow/DataWindow.h"
#include "datawindow/ResultReport.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>
#include <initializer_list>

namespace {

// MiscStrings numbers.
constexpr int BlankText = 34;
constexpr int PercentSuffix = 43;
constexpr int NotApplicableText = 44;
constexpr int SampledAtText = 457;
constexpr int CountsText = 458;

constexpr int ColumnWidth = 130;
constexpr int RowHeight = 22;
constexpr int RowLabelWidth = 120;
constexpr int RangeDigits = 5;
constexpr int GeneralNotation = 2;

// Checks the button at index and clears the others; an index outside
// them clears all, which auto-exclusive buttons would refuse.
void checkOnly(std::initializer_list<QRadioButton *> buttons, int index)
{
    int i = 0;
    for (QRadioButton *b : buttons) {
        const bool exclusive = b->autoExclusive();
        // A checked button in an auto-exclusive group refuses setChecked(false), so exclusivity is
        // off for the change and then put back as it was. With three buttons, code 1 checks the
        // second, while 7 or -1 matches none and clears all three.
        b->setAutoExclusive(false);
        b->setChecked(i++ == index);
        b->setAutoExclusive(exclusive);
    }
}

} // namespace

// The stored codes go in before initialize reads them back for the buttons; with null settings
// m_binning keeps its own.
BinData::BinData(DataWindow *window, BinSettings *settings, QWidget *parent)
    : QDialog(parent), m_window(window), m_settings(settings), m_form(std::make_unique<BinDataForm>()),
      m_style(std::make_unique<BDProxyStyle>())
{
    if (m_settings)
        m_binning.setCodes(*m_settings);
    m_form->setupUi(this);
    initialize();
    DialogGeometry::restore(this);
}

// Defined here because the unique_ptr members need the complete BinDataForm and BDProxyStyle to
// delete them.
BinData::~BinData()
{
    // The scroll bars outlive this body; they go back to the application
    // style before theirs goes.
    m_form->BinTable->horizontalScrollBar()->setStyle(nullptr);
    m_form->BinTable->verticalScrollBar()->setStyle(nullptr);
}

void BinData::initialize()
{
    if (m_window)
        m_binning.gather(*m_window->worksheet());
    else
        m_binning.scanDataRange();

    const BinSettings codes = m_binning.codes();
    // The code is used as the button's index, so the order in these lists has to match the
    // numbering of the codes.
    checkOnly({m_form->BinCountsButton, m_form->PercentButton}, codes.yUnits);
    fillBinTable();
    setSamplePosition(codes.samplePosition);
    setExportFormat(codes.exportFormat);

    QTableWidget *table = m_form->BinTable;
    // setStyle takes no ownership: m_style stays the owner, and the destructor has to detach it.
    table->horizontalScrollBar()->setStyle(m_style.get());
    table->verticalScrollBar()->setStyle(m_style.get());
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // clicked comes from a user's click or click(), not from setChecked, so checkOnly can set the
    // buttons without re-entering these slots.
    connect(m_form->RecalculateButton, &QPushButton::clicked, this, &BinData::recalculate);
    connect(m_form->ClipboardButton, &QPushButton::clicked, this, &BinData::clipboard);
    connect(m_form->BinCountsButton, &QRadioButton::clicked, this, &BinData::doBinCounts);
    connect(m_form->PercentButton, &QRadioButton::clicked, this, &BinData::doPercent);
    connect(m_form->LeftEdgeButton, &QRadioButton::clicked, this, &BinData::doLeftEdge);
    connect(m_form->CenterEdgeButton, &QRadioButton::clicked, this, &BinData::doCenterEdge);
    connect(m_form->RightEdgeButton, &QRadioButton::clicked, this, &BinData::doRightEdge);
    connect(m_form->HistogramButton, &QRadioButton::clicked, this, &BinData::doExportHistogram);
    connect(m_form->StepButton, &QRadioButton::clicked, this, &BinData::doExportStep);
    connect(m_form->SpikeButton, &QRadioButton::clicked, this, &BinData::doExportSpike);
    connect(m_form->OKButton, &QPushButton::clicked, this, &BinData::accept);
    // With per-item scrolling the bar's value is a column index. A drag may raise both signals,
    // which shows the same column twice.
    connect(table->horizontalScrollBar(), &QScrollBar::sliderMoved, this, &BinData::doChangeCurrentColumn);
    connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, this, &BinData::doChangeCurrentColumn);

    installCornerLabel();

    computeBins();
    // After the fields show the first range, so typing replaces it.
    m_form->MinValueEdit->selectAll();
    m_form->MinValueEdit->setFocus();
}

void BinData::installCornerLabel()
{
    // QTableView has no public accessor for its corner button, so it is looked up as a direct
    // child of button type; if none is found the table goes without this label.
    auto *corner = m_form->BinTable->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    if (!corner)
        return;
    auto *box = new QHBoxLayout(corner);
    box->setSpacing(0);
    box->setContentsMargins(2, 2, 2, 2);
    auto *label = new QLabel(appText(SampledAtText) + appText(BlankText), corner);
    label->setObjectName(QStringLiteral("SampledAtLabel"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(QStringLiteral("color: black; font: 10pt"));
    box->addWidget(label);
}

void BinData::readRangeFields()
{
    m_binning.setFields(BinFields::read(m_form->BinCountEdit->text(), m_form->MinValueEdit->text(),
                                        m_form->MaxValueEdit->text()));
}

void BinData::computeBins()
{
    // The refill can move the scroll bar, whose signal would run the preview halfway through;
    // m_busy holds that off until table and fields agree.
    m_busy = true;
    m_binning.compute();
    fillBinTable();
    m_form->BinCountEdit->setText(QString::number(m_binning.binCount()));
    m_form->MinValueEdit->setText(formatNumber(m_binning.rangeMinimum(), RangeDigits, GeneralNotation, true));
    m_form->MaxValueEdit->setText(formatNumber(m_binning.rangeMaximum(), RangeDigits, GeneralNotation, true));
    m_busy = false;
    // Called outright, since an unchanged scroll value raises no signal although the counts are
    // new.
    doChangeCurrentColumn(m_form->BinTable->horizontalScrollBar()->value());
}

void BinData::fillBinTable()
{
    QTableWidget *table = m_form->BinTable;
    // The user's place among the columns stays; the refill would move
    // the view back to the first one.
    const int scrolled = table->horizontalScrollBar()->value();
    const int rows = m_binning.binCount();
    const int columns = m_binning.columnCount();
    const BinResults &results = m_binning.results();
    const QString percent = appText(PercentSuffix);
    const QString notApplicable = appText(NotApplicableText);

    table->setUpdatesEnabled(false);
    // This drops the header labels as well as the items, so both label methods run again below.
    // They have to follow the new row and column counts, as labels beyond those are ignored.
    table->clear();
    table->setRowCount(rows);
    table->setColumnCount(columns);
    for (int c = 0; c < columns; ++c) {
        const bool text = m_binning.isTextColumn(c);
        const QVector<qint32> counts = results.counts.value(c);
        for (int i = 0; i < rows; ++i) {
            // The raw count goes in and m_binning, which holds the y units code, makes the text,
            // so a change of units needs a refill but no recount.
            auto *item = new QTableWidgetItem(text ? notApplicable : m_binning.binValueText(counts.value(i), c, percent));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(i, c, item);
        }
        table->setColumnWidth(c, ColumnWidth);
    }
    setSampleLabels();
    setCountLabels();

    QHeaderView *top = table->horizontalHeader();
    top->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->setSectionResizeMode(QHeaderView::Fixed);
    top->setStretchLastSection(true);
    QHeaderView *side = table->verticalHeader();
    side->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    side->setFixedWidth(RowLabelWidth);
    side->setSectionResizeMode(QHeaderView::Fixed);
    table->setCurrentCell(0, 0);
    table->horizontalScrollBar()->setValue(scrolled);
    table->setUpdatesEnabled(true);
}

void BinData::setSampleLabels()
{
    QTableWidget *table = m_form->BinTable;
    const QVector<double> &positions = m_binning.results().positions;
    QStringList labels;
    labels.reserve(positions.size());
    for (double x : positions)
        labels << DataBinning::positionText(x);
    table->setVerticalHeaderLabels(labels);
    QHeaderView *side = table->verticalHeader();
    // The header's own minimum may exceed the wanted height: one of 30 is lowered to 22, one of 18
    // stays.
    side->setMinimumSectionSize(std::min(side->minimumSectionSize(), RowHeight));
    side->setDefaultSectionSize(RowHeight);
}

void BinData::setCountLabels()
{
    QTableWidget *table = m_form->BinTable;
    const QString counts = appText(CountsText);
    const QChar space(QLatin1Char(' '));
    QStringList labels;
    for (int c = 0; c < m_binning.columnCount(); ++c) {
        // A text column shows no total but still needs an entry: leaving it out would shift the
        // labels after it one column left.
        if (m_binning.isTextColumn(c))
            labels << QString();
        else
            labels << counts + space + QString::number(m_binning.results().totals.value(c)) + space;
    }
    table->setHorizontalHeaderLabels(labels);
}

void BinData::doChangeCurrentColumn(int value)
{
    const int columns = m_binning.columnCount();
    // Without columns there is no valid clamp range, as the upper bound would be -1. With three
    // columns, a value of 5 ends at column 2.
    if (m_busy || columns == 0)
        return;
    m_currentColumn = std::clamp(value, 0, columns - 1);
    const BinResults &results = m_binning.results();
    m_form->histogramWidget->setData(results.outside.value(m_currentColumn), results.counts.value(m_currentColumn),
                                     m_binning.codes().samplePosition);
    // Unlike value, at has no fallback, so there must be a name for each column.
    m_form->ColumnNameLabel->setText(m_binning.columnNames().at(m_currentColumn));
}

void BinData::recalculate()
{
    readRangeFields();
    computeBins();
}

void BinData::clipboard()
{
    copyResultText(m_binning.exportText());
    m_form->RecalculateButton->setFocus();
}

// The preview needs no call here: it is fed raw counts, which the units do not alter.
void BinData::setYUnits(qint32 code)
{
    m_binning.setYUnits(code);
    checkOnly({m_form->BinCountsButton, m_form->PercentButton}, code);
    fillBinTable();
}

void BinData::doBinCounts()
{
    setYUnits(BinSettings::BinCounts);
}

void BinData::doPercent()
{
    setYUnits(BinSettings::Percent);
}

// The row labels and the preview depend on the position, the cells do not, so there is no refill.
// The labels read the positions straight after the code is set, without a recount between.
void BinData::setSamplePosition(qint32 code)
{
    m_binning.setSamplePosition(code);
    checkOnly({m_form->LeftEdgeButton, m_form->CenterEdgeButton, m_form->RightEdgeButton}, code);
    setSampleLabels();
    doChangeCurrentColumn(m_form->BinTable->horizontalScrollBar()->value());
}

void BinData::doLeftEdge()
{
    setSamplePosition(BinSettings::LeftEdge);
}

void BinData::doCenterEdge()
{
    setSamplePosition(BinSettings::CentreOfBin);
}

void BinData::doRightEdge()
{
    setSamplePosition(BinSettings::RightEdge);
}

void BinData::setExportFormat(qint32 code)
{
    m_binning.setExportFormat(code);
    checkOnly({m_form->HistogramButton, m_form->StepButton, m_form->SpikeButton}, code);
}

void BinData::doExportHistogram()
{
    setExportFormat(BinSettings::Histogram);
}

void BinData::doExportStep()
{
    setExportFormat(BinSettings::StepPlot);
}

void BinData::doExportSpike()
{
    setExportFormat(BinSettings::SpikePlot);
}

void BinData::accept()
{
    if (m_settings)
        *m_settings = m_binning.codes();
    // Saved before QDialog::accept, which hides the dialog.
    DialogGeometry::save(this);
    QDialog::accept();
}
