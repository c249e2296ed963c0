/*
 * Builds the Bin Data dialog's widgets and layouts and points the form's members at them. setupUi
 * makes a left column with the table and range fields, then a right one with the preview and
 * choices, then the tab order, and last sets the texts through retranslateUi. The widgets belong
 * to the dialog through Qt's parent chain, so the form's pointers own nothing and hold only while
 * the dialog lives. Signals, data and scroll bar styles are left to BinData.
 */
#include "binning/BinDataForm.h"

#include "binning/histogram.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int FieldWidth = 85;
constexpr int CountFieldWidth = 40;
// Takes in the 120 of row labels and one 130 column set by BinData, 250 together, with 20 over for
// the frame and the vertical scroll bar.
constexpr int TableMinimumWidth = 270;

QString text(const char *source)
{
    // The first argument is the context under which a translation is looked up; without a match
    // the source text comes back.
    return QCoreApplication::translate("BinData", source);
}

template <class W>
W *named(const char *name, QWidget *parent)
{
    // The parent given here owns the widget, and for radio buttons it also decides which ones
    // exclude each other.
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

template <class L>
L *namedLayout(const char *name)
{
    // Made without a parent, so the result has to reach addLayout, which gives it an owner.
    // Layouts set directly on a widget are created with that widget instead.
    auto *l = new L;
    l->setObjectName(QLatin1String(name));
    return l;
}

QSpacerItem *expandingGap()
{
    // A new item each time, since the layout it is added to takes ownership and one item cannot
    // sit in two layouts.
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QLineEdit *rangeField(const char *name, QWidget *parent)
{
    auto *field = named<QLineEdit>(name, parent);
    // Fixed keeps the field at its size hint and the maximum caps that at 85, so long text or a
    // wider dialog does not stretch it.
    field->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    field->setMaximumWidth(FieldWidth);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return field;
}

} // namespace

void BinDataForm::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("BinData"));
    dialog->resize(599, 400);
    // A width of 0 counts as not set, so the layout still supplies the minimum width; 300 is an
    // explicit floor for the height.
    dialog->setMinimumSize(0, 300);

    horizontalLayout_9 = new QHBoxLayout(dialog);
    horizontalLayout_9->setObjectName(QStringLiteral("horizontalLayout_9"));
    horizontalLayout_9->setSpacing(15);

    // The left column: the column's name, the table and the fields.
    verticalLayout_3 = namedLayout<QVBoxLayout>("verticalLayout_3");
    verticalLayout_3->setSpacing(6);
    horizontalLayout_2 = namedLayout<QHBoxLayout>("horizontalLayout_2");
    horizontalLayout_2->setSpacing(0);
    BinDataLabel = named<QLabel>("BinDataLabel", dialog);
    ColumnNameLabel = named<QLabel>("ColumnNameLabel", dialog);
    // Column titles are shown as typed.
    ColumnNameLabel->setTextFormat(Qt::PlainText);
    horizontalLayout_2->addWidget(BinDataLabel);
    horizontalLayout_2->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    horizontalLayout_2->addWidget(ColumnNameLabel);
    horizontalLayout_2->addItem(expandingGap());
    verticalLayout_3->addLayout(horizontalLayout_2);

    BinTable = named<QTableWidget>("BinTable", dialog);
    BinTable->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    BinTable->setMinimumWidth(TableMinimumWidth);
    BinTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BinTable->setSelectionMode(QAbstractItemView::NoSelection);
    // BinData uses the scroll bar's value as a column index. Per-pixel scrolling would make it a
    // pixel offset, and the preview would then show the wrong column.
    BinTable->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    verticalLayout_3->addWidget(BinTable);

    gridLayout = namedLayout<QGridLayout>("gridLayout");
    MinValueLabel = named<QLabel>("MinValueLabel", dialog);
    MinValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MinValueEdit = rangeField("MinValueEdit", dialog);
    horizontalLayout_5 = namedLayout<QHBoxLayout>("horizontalLayout_5");
    BinCountLabel = named<QLabel>("BinCountLabel", dialog);
    BinCountEdit = named<QLineEdit>("BinCountEdit", dialog);
    BinCountEdit->setMaximumWidth(CountFieldWidth);
    // Stretch 2 against none gives spare width in this cell to the label, while the field stops at
    // 40.
    horizontalLayout_5->addWidget(BinCountLabel, 2);
    horizontalLayout_5->addWidget(BinCountEdit);
    MaxValueLabel = named<QLabel>("MaxValueLabel", dialog);
    MaxValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MaxValueEdit = rangeField("MaxValueEdit", dialog);
    RecalculateButton = named<QPushButton>("RecalculateButton", dialog);
    gridLayout->addWidget(MinValueLabel, 0, 0);
    gridLayout->addWidget(MinValueEdit, 0, 1);
    gridLayout->addItem(new QSpacerItem(1, 20, QSizePolicy::Minimum, QSizePolicy::Minimum), 0, 2);
    gridLayout->addLayout(horizontalLayout_5, 0, 3);
    gridLayout->addWidget(MaxValueLabel, 1, 0);
    gridLayout->addWidget(MaxValueEdit, 1, 1);
    gridLayout->addItem(new QSpacerItem(1, 20, QSizePolicy::Minimum, QSizePolicy::Minimum), 1, 2);
    gridLayout->addWidget(RecalculateButton, 1, 3);
    verticalLayout_3->addLayout(gridLayout);
    horizontalLayout_9->addLayout(verticalLayout_3);

    // The right column: the preview and the choices.
    verticalLayout_4 = namedLayout<QVBoxLayout>("verticalLayout_4");
    verticalLayout_4->setSpacing(6);
    DistributionLabel = named<QLabel>("DistributionLabel", dialog);
    verticalLayout_4->addWidget(DistributionLabel);
    histogramFrame = named<QFrame>("histogramFrame", dialog);
    histogramFrame->setFrameShape(QFrame::NoFrame);
    horizontalLayout = new QHBoxLayout(histogramFrame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    histogramWidget = named<histogram>("histogramWidget", histogramFrame);
    horizontalLayout->addWidget(histogramWidget);
    // The only stretch in this column, so added height goes to the preview.
    verticalLayout_4->addWidget(histogramFrame, 1);

    horizontalLayout_4 = namedLayout<QHBoxLayout>("horizontalLayout_4");
    YUnitsLabel = named<QLabel>("YUnitsLabel", dialog);
    horizontalLayout_3 = namedLayout<QHBoxLayout>("horizontalLayout_3");
    // Auto-exclusive radio buttons form a group by common parent: this pair sits on the dialog
    // itself, the sample and export buttons on their own boxes. On one shared parent, choosing an
    // export format would clear the sample position.
    BinCountsButton = named<QRadioButton>("BinCountsButton", dialog);
    PercentButton = named<QRadioButton>("PercentButton", dialog);
    horizontalLayout_3->addWidget(BinCountsButton);
    horizontalLayout_3->addWidget(PercentButton);
    horizontalLayout_4->addWidget(YUnitsLabel);
    horizontalLayout_4->addLayout(horizontalLayout_3);
    horizontalLayout_4->addItem(expandingGap());
    verticalLayout_4->addLayout(horizontalLayout_4);

    horizontalLayout_8 = namedLayout<QHBoxLayout>("horizontalLayout_8");
    ShowSampleBox = named<QGroupBox>("ShowSampleBox", dialog);
    ShowSampleBox->setFlat(false);
    verticalLayout_2 = new QVBoxLayout(ShowSampleBox);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    LeftEdgeButton = named<QRadioButton>("LeftEdgeButton", ShowSampleBox);
    CenterEdgeButton = named<QRadioButton>("CenterEdgeButton", ShowSampleBox);
    RightEdgeButton = named<QRadioButton>("RightEdgeButton", ShowSampleBox);
    verticalLayout_2->addWidget(LeftEdgeButton);
    verticalLayout_2->addWidget(CenterEdgeButton);
    verticalLayout_2->addWidget(RightEdgeButton);
    ExportFormatBox = named<QGroupBox>("ExportFormatBox", dialog);
    ExportFormatBox->setFlat(false);
    verticalLayout = new QVBoxLayout(ExportFormatBox);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    HistogramButton = named<QRadioButton>("HistogramButton", ExportFormatBox);
    StepButton = named<QRadioButton>("StepButton", ExportFormatBox);
    SpikeButton = named<QRadioButton>("SpikeButton", ExportFormatBox);
    verticalLayout->addWidget(HistogramButton);
    verticalLayout->addWidget(StepButton);
    verticalLayout->addWidget(SpikeButton);
    horizontalLayout_8->addWidget(ShowSampleBox);
    horizontalLayout_8->addWidget(ExportFormatBox);
    horizontalLayout_8->addItem(expandingGap());
    verticalLayout_4->addLayout(horizontalLayout_8);

    horizontalLayout_7 = namedLayout<QHBoxLayout>("horizontalLayout_7");
    CopyToLabel = named<QLabel>("CopyToLabel", dialog);
    ClipboardButton = named<QPushButton>("ClipboardButton", dialog);
    OKButton = named<QPushButton>("OKButton", dialog);
    // Spare width splits 1 to 2 around the copy controls: of 90, 30 go before the label and 60
    // after the button.
    horizontalLayout_7->addStretch(1);
    horizontalLayout_7->addWidget(CopyToLabel);
    horizontalLayout_7->addWidget(ClipboardButton);
    horizontalLayout_7->addStretch(2);
    horizontalLayout_7->addWidget(OKButton);
    verticalLayout_4->addLayout(horizontalLayout_7);
    // Stretch 1 against none sends added width to this column, so widening the dialog enlarges the
    // preview and not the table.
    horizontalLayout_9->addLayout(verticalLayout_4, 1);

    // Each call links one pair and starts with the widget the last one ended on, so a new field
    // has to be linked in on both sides. The chain differs from the order of creation: the count
    // field is made before the maximum field but follows it here.
    QWidget::setTabOrder(MinValueEdit, MaxValueEdit);
    QWidget::setTabOrder(MaxValueEdit, BinCountEdit);
    QWidget::setTabOrder(BinCountEdit, RecalculateButton);
    QWidget::setTabOrder(RecalculateButton, BinCountsButton);
    QWidget::setTabOrder(BinCountsButton, PercentButton);
    QWidget::setTabOrder(PercentButton, LeftEdgeButton);
    QWidget::setTabOrder(LeftEdgeButton, CenterEdgeButton);
    QWidget::setTabOrder(CenterEdgeButton, RightEdgeButton);
    QWidget::setTabOrder(RightEdgeButton, HistogramButton);
    QWidget::setTabOrder(HistogramButton, StepButton);
    QWidget::setTabOrder(StepButton, SpikeButton);
    QWidget::setTabOrder(SpikeButton, ClipboardButton);
    QWidget::setTabOrder(ClipboardButton, OKButton);
    QWidget::setTabOrder(OKButton, BinTable);

    // Needs the labels, buttons and boxes to exist, so it runs after they are made.
    retranslateUi(dialog);
}

void BinDataForm::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(text("Bin Data"));
    BinDataLabel->setText(text("Bin Data:"));
    // Stands until doChangeCurrentColumn puts in a real name, which it does not do when there are
    // no columns. Another call of this method would bring it back.
    ColumnNameLabel->setText(text("Column_Name"));
    MinValueLabel->setText(text("Min:"));
    BinCountLabel->setText(text("# of Bins:"));
    // Seen only while the field is empty, and not part of its text: BinData then passes an empty
    // string on.
    BinCountEdit->setPlaceholderText(text("400"));
    MaxValueLabel->setText(text("Max:"));
    RecalculateButton->setText(text("Recalculate"));
    DistributionLabel->setText(text("Distribution:"));
    YUnitsLabel->setText(text("Y Units:"));
    BinCountsButton->setText(text("Bin Counts"));
    PercentButton->setText(text("Percent"));
    ShowSampleBox->setTitle(text("Show Sample At:"));
    LeftEdgeButton->setText(text("Left Bin Edge"));
    CenterEdgeButton->setText(text("Center of Bin"));
    RightEdgeButton->setText(text("Right Bin Edge"));
    ExportFormatBox->setTitle(text("Export Format:"));
    HistogramButton->setText(text("Histogram"));
    StepButton->setText(text("Step Plot"));
    SpikeButton->setText(text("Spike Plot"));
    CopyToLabel->setText(text("Copy to"));
    ClipboardButton->setText(text("Clipboard"));
    OKButton->setText(text("OK"));
}
