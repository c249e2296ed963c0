/*
 * Names each control and layout of the Bin Data dialog so that other code can reach them as
 * members. The pointers are plain and the struct has no destructor, so letting it go deletes no
 * widget. Forward declarations are enough because just pointers are held; code that calls into a
 * control needs that control's own header.
 */
#pragma once

class QDialog;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;
class histogram;

// The controls of the Bin Data dialog, named by their object names. The
// dialog owns the widgets through Qt's parent chain; this only names them.
struct BinDataForm
{
    // Builds every control into the dialog and sets the texts.
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    // This and the pointers below are null until setupUi has run, so none of them may be
    // dereferenced before it.
    QHBoxLayout *horizontalLayout_9 = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QLabel *BinDataLabel = nullptr;
    QLabel *ColumnNameLabel = nullptr;
    QTableWidget *BinTable = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *MinValueLabel = nullptr;
    QLineEdit *MinValueEdit = nullptr;
    QHBoxLayout *horizontalLayout_5 = nullptr;
    QLabel *BinCountLabel = nullptr;
    QLineEdit *BinCountEdit = nullptr;
    QLabel *MaxValueLabel = nullptr;
    QLineEdit *MaxValueEdit = nullptr;
    QPushButton *RecalculateButton = nullptr;

    QVBoxLayout *verticalLayout_4 = nullptr;
    QLabel *DistributionLabel = nullptr;
    QFrame *histogramFrame = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    // Previews a single column at a time, from the outside count, bin counts and sample position
    // handed to its setData.
    histogram *histogramWidget = nullptr;
    QHBoxLayout *horizontalLayout_4 = nullptr;
    QLabel *YUnitsLabel = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QRadioButton *BinCountsButton = nullptr;
    QRadioButton *PercentButton = nullptr;
    QHBoxLayout *horizontalLayout_8 = nullptr;
    QGroupBox *ShowSampleBox = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QRadioButton *LeftEdgeButton = nullptr;
    QRadioButton *CenterEdgeButton = nullptr;
    QRadioButton *RightEdgeButton = nullptr;
    QGroupBox *ExportFormatBox = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QRadioButton *HistogramButton = nullptr;
    QRadioButton *StepButton = nullptr;
    QRadioButton *SpikeButton = nullptr;
    QHBoxLayout *horizontalLayout_7 = nullptr;
    QLabel *CopyToLabel = nullptr;
    QPushButton *ClipboardButton = nullptr;
    QPushButton *OKButton = nullptr;
};
