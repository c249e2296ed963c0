#pragma once

class CVSpinBox;
class ColorWell;
class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QGroupBox;
class QKeySequenceEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QWidget;
class RecentFontComboBox;

// The controls of the Preferences dialog, laid out on its four pages. The
// dialog owns the widgets through Qt's parent chain; this only names them.
struct PreferencesForm
{
    // Builds every control into the dialog, named by its object name.
    void setupUi(QDialog *dialog);

    QTabWidget *PrefTabList = nullptr;
    QPushButton *Defaults = nullptr;
    QDialogButtonBox *okButtonBox = nullptr;

    // General
    QWidget *General = nullptr;
    QComboBox *defaultDateCombo = nullptr;
    QComboBox *decimalSepCombo = nullptr;
    QCheckBox *ShowDWToolBar = nullptr;
    QCheckBox *ShowDWColumnNumbers = nullptr;
    QCheckBox *ShowPlotRulers = nullptr;
    QCheckBox *ShowPlotGrid = nullptr;
    QCheckBox *ShowPlotPaperBoundary = nullptr;
    QCheckBox *LimitPlotSizeToPaperBoundary = nullptr;
    QCheckBox *AutoHideOldPlots = nullptr;
    QCheckBox *AutoDisposePlots = nullptr;
    QCheckBox *Promote2DigitDates = nullptr;
    QCheckBox *LocaleAwareSorting = nullptr;
    QCheckBox *DefaultOpenFileType = nullptr;
    QGroupBox *editFontSizeGroup = nullptr;
    RecentFontComboBox *editorFontNameCombo = nullptr;
    CVSpinBox *editorFontSizeCombo = nullptr;
    QCheckBox *ShowRowNumbers = nullptr;

    // File Settings
    QWidget *File = nullptr;
    QLineEdit *defaultFolderEdit = nullptr;
    QPushButton *getFolderButton = nullptr;
    QComboBox *InputTextEncodingCombo = nullptr;
    QComboBox *OutputTextEncodingCombo = nullptr;
    QComboBox *DataSaveCombo = nullptr;
    QComboBox *PlotSaveCombo = nullptr;
    QComboBox *LayoutSaveCombo = nullptr;
    QComboBox *MacrosSaveCombo = nullptr;
    QComboBox *ScriptSaveCombo = nullptr;
    QComboBox *StyleSaveCombo = nullptr;

    // Column
    QWidget *Column = nullptr;
    RecentFontComboBox *ColumnTitleFontCombo = nullptr;
    RecentFontComboBox *DataFontCombo = nullptr;
    CVSpinBox *SizeCombo = nullptr;
    QToolButton *BoldStyleButton = nullptr;
    QToolButton *UnderlineStyleButton = nullptr;
    QToolButton *ItalicStyleButton = nullptr;
    QToolButton *AlignLeftButton = nullptr;
    QToolButton *AlignCenterButton = nullptr;
    QToolButton *AlignRightButton = nullptr;
    ColorWell *TextColorWell = nullptr;
    ColorWell *BackgroundColorWell = nullptr;
    CVSpinBox *ColumnWidthCombo = nullptr;
    CVSpinBox *RowHeightCombo = nullptr;
    QComboBox *NumberTypeCombo = nullptr;
    QComboBox *NumberFormatCombo = nullptr;
    QLabel *NumberDigitsLabel = nullptr;
    QComboBox *NumberDigitsCombo = nullptr;
    QCheckBox *ShowThousandsCheckBox = nullptr;
    QCheckBox *ShowTrailingZerosCheckBox = nullptr;

    // Menu Shortcuts
    QWidget *Shortcuts = nullptr;
    QLabel *MenuTitleLbl = nullptr;
    QTreeWidget *menuList = nullptr;
    QLabel *keyEditLbl = nullptr;
    QKeySequenceEdit *keyEdit = nullptr;
    QLabel *validKeysLbl = nullptr;
    QLabel *keyListLbl = nullptr;
    QLabel *description2Lbl = nullptr;
    QLabel *descriptionLbl = nullptr;
};
