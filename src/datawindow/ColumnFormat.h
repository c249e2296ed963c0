#pragma once

#include "core/WindowBase.h"
#include "data/ColumnDisplayFormat.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

class CVSpinBox;
class ColorWell;
class DataWindow;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class RecentFontComboBox;

// The floating column format window: shows the display format of the
// columns selected in the front data window and edits it. Font, size,
// colours, styles and alignment go to the columns at once, each as one
// undo step; the number type and format are collected until Apply.
// Closing it only hides it.
class ColumnFormat : public WindowBase
{
    Q_OBJECT
public:
    explicit ColumnFormat(QWidget *parent = nullptr);
    ~ColumnFormat() override;

    bool okToClose() override;

    // The application's one column format window; null while there is none.
    static ColumnFormat *instance();

    // Where the window goes beside a data window whose frame is dataFrame:
    // to its left, kept inside the screen's available area.
    static QPoint placementFor(const QSize &frameSize, const QRect &dataFrame, const QRect &screen);

    // The data window the window follows; null when there is none.
    DataWindow *frontDataWindow() const;

    // The record being edited.
    ColumnDisplayFormat format;
    // True while the controls are filled from format.
    bool updating = false;
    // The state of its menu entry: whether the user asked for the window.
    bool menuChecked = false;
    bool firstShow = true;

    // The form.
    QGroupBox *fontGroup = nullptr;
    QLabel *fontListLabel = nullptr;
    RecentFontComboBox *fontListCombo = nullptr;
    QLabel *sizeLabel = nullptr;
    CVSpinBox *sizeCombo = nullptr;
    QLabel *fontColorLabel = nullptr;
    ColorWell *fontColorWell = nullptr;
    QLabel *styleLabel = nullptr;
    QToolButton *boldStyleButton = nullptr;
    QToolButton *underlineStyleButton = nullptr;
    QToolButton *italicStyleButton = nullptr;
    QGroupBox *alignmentGroup = nullptr;
    QLabel *columnWidthLabel = nullptr;
    CVSpinBox *columnWidthCombo = nullptr;
    QPushButton *autoWidthButton = nullptr;
    QToolButton *alignLeftButton = nullptr;
    QToolButton *alignCenterButton = nullptr;
    QToolButton *alignRightButton = nullptr;
    QLabel *backgroundColorWellLabel = nullptr;
    ColorWell *backgroundColorWell = nullptr;
    QGroupBox *numberGroup = nullptr;
    QLabel *numberTypeLabel = nullptr;
    QComboBox *numberTypeCombo = nullptr;
    QLabel *numberFormatLabel = nullptr;
    QComboBox *numberFormatCombo = nullptr;
    QLabel *numberDigitsLabel = nullptr;
    QComboBox *numberDigitsCombo = nullptr;
    QCheckBox *showThousandsCheckBox = nullptr;
    QCheckBox *showTrailingZerosCheckBox = nullptr;
    QPushButton *applyButton = nullptr;

public slots:
    void adjustMenuState() override;
    void setActiveUndoStack() override;
    void adjustWindowPosition(bool restart = false) override;

    void FontChanged(const QFont &font);
    void FontFamilyChanged(const QString &family);
    void FontSizeChanged(int size);
    void BoldStyleButtonPressed();
    void BoldStyleButtonReleased();
    void BoldStyleButtonClicked();
    void UnderlineStyleButtonPressed();
    void UnderlineStyleButtonReleased();
    void UnderlineStyleButtonClicked();
    void ItalicStyleButtonPressed();
    void ItalicStyleButtonReleased();
    void ItalicStyleButtonClicked();
    void AlignColumnWidthChanged(int width);
    void AlignLeftButtonPressed();
    void AlignLeftButtonReleased();
    void AlignLeftButtonClicked();
    void AlignCenterButtonPressed();
    void AlignCenterButtonReleased();
    void AlignCenterButtonClicked();
    void AlignRightButtonPressed();
    void AlignRightButtonReleased();
    void AlignRightButtonClicked();
    void AutoColumnWidthClicked();
    void NumberTypeChanged(int index);
    void NumberFormatChanged(int index);
    void NumberDecimalFormatChanged(int index);
    void NumberDateFormatChanged(int index);
    void NumberTimeFormatChanged(int index);
    void NumberDigitsChanged(int index);
    void NumberShowThousandsChanged(int state);
    void NumberShowTrailingZerosChanged(int state);
    void NumberFormatApply();
    void FontColorChanged(const QColor &color);
    void BackgroundColorChanged(const QColor &color);
    // Refills format from the front data window's selection and the
    // controls from format; only while shown and with a data window.
    void doUpdateAllControls();
    // Hands format to the front data window, which applies the changed
    // attributes as one step and clears the change mask.
    void doApplyFormatChanges();
    void checkColumnFormatMenu(bool check);

protected:
    // Wheel turns over the font, type and format lists change nothing.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    // The controls from format, without asking the data window again.
    void updateControls();
    void updateNumberControls();
    void fillFormatList(const QVector<QString> &texts, bool defined, int current);
    void setDigitsLabel(int miscText);
    void showStyle(QToolButton *button, bool on);
    void showAlignment();
    void toggleStyle(bool &field, int bit, QToolButton *button);
    void chooseAlignment(int which);
    void setCheckState(QCheckBox *box, bool defined, bool on);
    void checkBoxChanged(QCheckBox *box, int state, bool &field, bool &defined, int bit);
};
