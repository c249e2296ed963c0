/*
 * Shows twelve statistics for each column of data and copies them as tab-separated text. The same
 * cells go into two tables side by side in a splitter, so the first column can stay in view while
 * the others are scrolled. The constructor builds the widgets and calls fillTables, which also
 * connects the buttons; valueText turns numbers into text for both the tables and the clipboard.
 * The check box state and the geometry live in file-level variables, which accept writes and the
 * next dialog reads.
 */
#include "datawindow/SummaryStats.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/TextHelpers.h"
#include "data/NumberFormatting.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// MiscStrings numbers.
constexpr int FirstRowLabel = 309;
// The row labels are consecutive texts, 309 to 320, so this count and FirstRowLabel have to change
// together.
constexpr int RowCount = 12;
constexpr int BlankText = 34;
constexpr int NotAvailableText = 44;
constexpr int VariableText = 323;

// The two limits lie just inside the range of a double (about 1.797e308). Values beyond them are
// markers and not statistics.
constexpr double NotApplicableAbove = 1.69e308;
constexpr double NoValueBelow = -1.69e308;
constexpr int ShownDigits = 5;
// Copied numbers are formatted with more digits than the tables show.
constexpr int CopiedDigits = 8;
constexpr int GeneralNotation = 2;

// The state of the check box and the place of the dialog, for this run.
bool s_transposed = false;
QByteArray s_geometry;

QTableWidget *makeTable(const char *name, int minimumWidth, QWidget *parent)
{
    auto *table = new QTableWidget(parent);
    table->setObjectName(QLatin1String(name));
    table->setMinimumWidth(minimumWidth);
    table->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
    table->setLineWidth(4);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    return table;
}

} // namespace

// The outer vector runs over the columns in the order of the names, the inner one over the
// statistics in the order of the row labels.
SummaryStats::SummaryStats(const QStringList &columnNames, const QVector<QVector<double>> &values, QWidget *parent)
    : QDialog(parent), m_names(columnNames), m_values(values)
{
    setObjectName(QStringLiteral("SummaryStats"));
    setWindowTitle(tr("Statistics"));
    resize(451, 400);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    splitter->setMinimumHeight(225);
    m_left = makeTable("leftTable", 185, splitter);
    m_right = makeTable("rightTable", 100, splitter);
    // The left table already shows the row labels.
    m_right->verticalHeader()->hide();
    splitter->addWidget(m_left);
    splitter->addWidget(m_right);

    m_transposed = new QCheckBox(tr("Transposed"), this);
    m_transposed->setObjectName(QStringLiteral("transposedCheckBox"));
    auto *copyLabel = new QLabel(tr("Copy To:"), this);
    copyLabel->setObjectName(QStringLiteral("copyToLabel"));
    m_clipboardButton = new QPushButton(tr("Clipboard"), this);
    m_clipboardButton->setObjectName(QStringLiteral("clipboardButton"));
    // Otherwise Enter would press this button while it has the focus; now it goes to OK.
    m_clipboardButton->setAutoDefault(false);
    m_okButton = new QPushButton(tr("OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);

    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->addWidget(m_transposed, 0, 1);
    grid->addWidget(copyLabel, 1, 0);
    grid->addWidget(m_clipboardButton, 1, 1);
    auto *okColumn = new QVBoxLayout;
    okColumn->setObjectName(QStringLiteral("verticalLayout_2"));
    okColumn->addItem(new QSpacerItem(20, 18, QSizePolicy::Minimum, QSizePolicy::Expanding));
    okColumn->addWidget(m_okButton);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->addLayout(grid);
    row->addItem(new QSpacerItem(13, 17, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addLayout(okColumn);

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->addWidget(splitter, 1);
    layout->addLayout(row);

    // Needs all the widgets above. It also makes the connections, so a second call would run each
    // slot twice per click.
    fillTables();
    if (!s_geometry.isEmpty())
        restoreGeometry(s_geometry);
}

// 1.7e308 gives the not available text and -1.7e308 the blank text; infinities go the same two
// ways. A NaN fails both comparisons and reaches formatNumber.
QString SummaryStats::valueText(double value, int digits)
{
    if (value > NotApplicableAbove)
        return appText(NotAvailableText);
    if (value < NoValueBelow)
        return appText(BlankText);
    return formatNumber(value, digits, GeneralNotation, false);
}

void SummaryStats::fillTables()
{
    m_labels.clear();
    for (int i = 0; i < RowCount; ++i)
        m_labels << appText(FirstRowLabel + i);
    const int columns = m_names.size();
    for (QTableWidget *table : {m_left, m_right}) {
        // The counts come first, because labels are only given to sections that exist.
        table->setRowCount(RowCount);
        table->setColumnCount(columns);
        table->setHorizontalHeaderLabels(m_names);
        table->setVerticalHeaderLabels(m_labels);
    }
    // With a single column the right table would merely repeat the left one.
    if (columns == 1)
        m_right->hide();
    for (int i = 0; i < columns; ++i) {
        // A name without values gets an empty vector here, and a short vector leaves its remaining
        // cells empty.
        const QVector<double> &column = m_values.value(i);
        for (int j = 0; j < RowCount; ++j) {
            const QString text = j < column.size() ? valueText(column.at(j), ShownDigits) : QString();
            auto *item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_left->setItem(j, i, item);
            // A table owns its items and an item can be in one table only, so the right one gets a
            // copy, made after the alignment is set so that it carries it too.
            m_right->setItem(j, i, new QTableWidgetItem(*item));
        }
    }
    m_left->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_left->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_left->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_right->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_left->resizeRowsToContents();
    m_right->resizeRowsToContents();
    if (columns > 0) {
        // Starts the right table at the second column, beside the first on the left: three columns
        // give min(1, 2) = 1. A single column gives 0.
        if (QTableWidgetItem *first = m_right->item(0, std::min(1, columns - 1)))
            m_right->scrollToItem(first, QAbstractItemView::EnsureVisible);
    }
    // The box affects only the copied text; the tables keep their layout.
    m_transposed->setChecked(s_transposed);
    connect(m_okButton, &QPushButton::clicked, this, &SummaryStats::accept);
    connect(m_clipboardButton, &QPushButton::clicked, this, &SummaryStats::CopyToClipboard);
}

// Two columns give 13 lines of three fields, or transposed 3 lines of 13 fields. The first field
// of the heading line differs too: the blank text or the variable text.
QString SummaryStats::clipboardText(bool transposed) const
{
    const QChar tab(QLatin1Char('\t'));
    const QChar lf(QLatin1Char('\n'));
    const int columns = m_names.size();
    auto cell = [this](int column, int statistic) {
        const QVector<double> &values = m_values.value(column);
        return statistic < values.size() ? valueText(values.at(statistic), CopiedDigits) : QString();
    };
    QString text;
    if (!transposed) {
        text += appText(BlankText);
        for (const QString &name : m_names)
            text += tab + name;
        text += lf;
        for (int j = 0; j < RowCount; ++j) {
            text += m_labels.value(j);
            for (int i = 0; i < columns; ++i)
                text += tab + cell(i, j);
            text += lf;
        }
    } else {
        text += appText(VariableText);
        for (const QString &label : m_labels)
            text += tab + label;
        text += lf;
        for (int i = 0; i < columns; ++i) {
            text += m_names.at(i);
            for (int j = 0; j < RowCount; ++j)
                text += tab + cell(i, j);
            text += lf;
        }
    }
    // Every line was ended with a line feed, the last one included.
    chopTrailingLineFeeds(text);
    return text;
}

void SummaryStats::CopyToClipboard(bool unused)
{
    Q_UNUSED(unused);
    QString text = clipboardText(m_transposed->isChecked());
    if (!text.isEmpty()) {
        // Done only now, so clipboardText itself always uses plain line feeds.
        toPlatformLineEnds(text);
        QClipboard *clipboard = QApplication::clipboard();
        clipboard->clear();
        auto *data = new QMimeData;
        data->setText(text);
        // This second format carries just the blank text, not the table. The clipboard takes
        // ownership of data in setMimeData.
        data->setData(appSettings().streamFormats.textTableMime, appText(BlankText).toLatin1());
        clipboard->setMimeData(data);
    }
    // Enter then closes the dialog after a copy.
    m_okButton->setFocus();
}

// Closing the dialog by rejecting it does not pass here, so a changed box or place is then
// forgotten.
void SummaryStats::accept()
{
    s_transposed = m_transposed->isChecked();
    s_geometry = saveGeometry();
    QDialog::accept();
}

bool SummaryStats::transposedSetting()
{
    return s_transposed;
}

// Takes effect in the next dialog made. One already open keeps its box, and its OK overwrites this
// value.
void SummaryStats::setTransposedSetting(bool on)
{
    s_transposed = on;
}
