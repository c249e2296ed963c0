/*
 * Shows a macro's results as a read-only table and copies them to the clipboard on request. The
 * constructor keeps the results in a member, builds the widgets and calls fillResults(), which
 * writes the table and then sizes the box to it. copyToClipboard() builds its data from the stored
 * results, not from the text on view. The check box starts from the application settings and is
 * written back in accept(), which also keeps the geometry for the next box.
 */
#include "calc/CProgView.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/WindowBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextTable>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int ResultsPointSize = 10;
// Room the window frame takes around the box on screen.
constexpr int FrameAllowance = 40;

// Where the last accepted box stood, for this run.
QByteArray s_geometry;

} // namespace

CProgView::CProgView(const MacroResults &results, int digits, QWidget *parent)
    : QDialog(parent), m_content(results), m_digits(digits)
{
    setObjectName(QStringLiteral("CProgView"));
    resize(260, 172);
    setWindowTitle(tr("Macro Results"));

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    m_results = new QTextEdit(this);
    m_results->setObjectName(QStringLiteral("results"));
    m_results->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_results->setReadOnly(true);
    m_results->setTextInteractionFlags(Qt::NoTextInteraction);
    outer->addWidget(m_results);

    auto *column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    m_dataOnly = new QCheckBox(tr("Data Only"), this);
    m_dataOnly->setObjectName(QStringLiteral("dataOnly"));
    column->addWidget(m_dataOnly);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    m_toClipboard = new QPushButton(tr("To Clipboard"), this);
    m_toClipboard->setObjectName(QStringLiteral("toClipboard"));
    // With auto-default on, this button would become the default while it has the focus, and Enter
    // would copy instead of closing the box.
    m_toClipboard->setAutoDefault(false);
    row->addWidget(m_toClipboard);
    row->addItem(new QSpacerItem(10, 15, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    m_okButton = new QPushButton(tr("OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    row->addWidget(m_okButton);
    column->addLayout(row);
    outer->addLayout(column);

    m_dataOnly->setChecked(appSettings().macroResultsDataOnly);
    // Needs m_results and the finished layout, since it ends by sizing the box with
    // minimumSizeHint().
    fillResults();
    connect(m_okButton, &QPushButton::clicked, this, &CProgView::accept);
    connect(m_toClipboard, &QPushButton::clicked, this, &CProgView::copyToClipboard);
}

CProgView::~CProgView() = default;

void CProgView::fillResults()
{
    QFont font = appFont(0);
    font.setPointSize(ResultsPointSize);
    QTextCharFormat format;
    format.setFont(font);
    QTextCursor cursor = m_results->textCursor();
    cursor.setCharFormat(format);
    cursor.beginEditBlock();

    const CellTable columns = m_content.columns(m_digits, false);
    cursor.insertText(QStringLiteral("\n"));
    const QVector<int> centred{Qt::AlignHCenter, Qt::AlignHCenter};
    // Without a table there is nothing to format. Cell (0, 0) is made bold and, given two columns
    // or more, merged with its right neighbour so that it spans both.
    if (QTextTable *table = insertResultTable(cursor, columns, false, centred, Qt::AlignHCenter, 1, 4, {})) {
        QTextCharFormat bold = format;
        bold.setFontWeight(QFont::Bold);
        setTableCellCharFormat(table, bold, 0, 0);
        if (columns.size() > 1)
            table->mergeCells(0, 0, 1, 2);
    }
    cursor.movePosition(QTextCursor::End);
    cursor.endEditBlock();
    m_results->setTextCursor(cursor);

    const QSize wanted = m_content.boxSize(columns, font);
    // Read before restoreGeometry(), so that the saved geometry gives the position while its size
    // does not carry over: 260 by 172 here with 300 by 150 wanted makes a target of 300 by 172.
    const QSize current = size();
    if (!s_geometry.isEmpty())
        restoreGeometry(s_geometry);
    QSize target(std::max(current.width(), wanted.width()), std::max(current.height(), wanted.height()));
    // A long title or many long labels must not push OK off the screen:
    // the table scrolls instead.
    const QRect area = availableScreenGeometry(parentWidget() ? parentWidget() : this);
    if (area.isValid()) {
        // An area of 1280 by 800 limits the box to 1240 by 760. The minimum size is applied last
        // and so wins over this limit.
        target = target.boundedTo(area.size() - QSize(FrameAllowance, FrameAllowance));
        target = target.expandedTo(minimumSizeHint());
    }
    resize(target);
}

void CProgView::copyToClipboard()
{
    QMimeData *data = macroResultsMimeData(m_content, m_dataOnly->isChecked(),
                                           appSettings().streamFormats.tableCellsMime);
    // Leaves before clear(), so the clipboard keeps its contents when there is no data.
    if (!data)
        return;
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    // The clipboard takes ownership of data.
    clipboard->setMimeData(data);
}

void CProgView::accept()
{
    appSettings().macroResultsDataOnly = m_dataOnly->isChecked();
    s_geometry = saveGeometry();
    QDialog::accept();
}
