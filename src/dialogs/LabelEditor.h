#pragma once

#include "dialogs/LabelStyleState.h"
#include "dialogs/LabelTextConversion.h"

#include <QColor>
#include <QDialog>
#include <QVector>

#include <optional>

class PlotColorWell;
class FontSizeCombo;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QTextCharFormat;
class QTextCursor;
class QTextEdit;
class QToolButton;
class RecentFontComboBox;
class ZPLabel;

// "Edit String": the text of one plot label with its fonts, sizes, colours
// and styles per character, its script codes, and the alignment, rotation
// (0-3 for 0, 90, 180 and 270 degrees) and erase-background flag the caller
// keeps beside it. Group mode ("Edit Group Attributes") edits the look of a
// group of labels through one of them: the text is read-only and every
// style change applies to all of it. Nothing reaches the caller before OK;
// the caller records the undo step and redraws.
//
// The style buttons are not checkable: each shows its "Active" picture for
// off and its "Pressed" picture for on or held down, switched by the
// editor, and carries the number of the picture shown in the property
// "iconNumber".
class LabelEditor : public QDialog
{
    Q_OBJECT
public:
    // Alignment codes: 0 left, 1 right, 2 centre.
    LabelEditor(ZPLabel *label, int *alignment, int *rotation, bool *erase, const QVector<QColor> &palette,
                bool styleRuns, bool colorEnabled, QWidget *parent = nullptr);
    ~LabelEditor() override;

    const LabelStyleState &styleState() const { return m_state; }
    int currentRotation() const { return rotation; }
    QTextEdit *textEdit() const { return labelEdit; }

    // The style of the cursor's selection, or of the character at it, into
    // the style state; the cursor is moved (pass a copy).
    void getCurrentValues(QTextCursor &cursor);
    void saveCurrentFormat(const QFont &font, const QColor &color, bool reset = true);

public slots:
    void accept() override;

    void FontChanged(const QFont &font);
    void FontFamilyChanged(const QString &family);
    void FontSizeChanged(int size);
    void FontColorChanged(int index);
    void RotationChanged(int index);
    void PlainStyleClicked();

    void BoldStyleButtonPressed();
    void BoldStyleButtonReleased();
    void BoldStyleButtonClicked();
    void UnderlineStyleButtonPressed();
    void UnderlineStyleButtonReleased();
    void UnderlineStyleButtonClicked();
    void ItalicStyleButtonPressed();
    void ItalicStyleButtonReleased();
    void ItalicStyleButtonClicked();
    void OverlineStyleButtonPressed();
    void OverlineStyleButtonReleased();
    void OverlineStyleButtonClicked();
    void StrikeoutStyleButtonPressed();
    void StrikeoutStyleButtonReleased();
    void StrikeoutStyleButtonClicked();

    void AlignLeftButtonPressed();
    void AlignLeftButtonReleased();
    void AlignLeftButtonClicked();
    void AlignCenterButtonPressed();
    void AlignCenterButtonReleased();
    void AlignCenterButtonClicked();
    void AlignRightButtonPressed();
    void AlignRigntButtonReleased();
    void AlignRightButtonClicked();

    void NormalButtonPressed();
    void NormalButtonReleased();
    void NormalButtonClicked();
    void SuperButtonPressed();
    void SuperButtonReleased();
    void SuperButtonClicked();
    void SubButtonPressed();
    void SubButtonReleased();
    void SubButtonClicked();
    void AltFontButtonPressed();
    void AltFontButtonReleased();
    void AltFontButtonClicked();

    void currentPositionChanged();
    void selectionChanged();
    void receiveTextChanged();
    void setControlValues();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Style { Bold, Italic, Underline, Overline, StrikeOut };
    enum class Align { Left, Center, Right };

    void buildForm();
    void connectControls();
    // Merges the change into the selection or the typing format, or in
    // group mode into the whole text as one edit block.
    void applyCharFormat(const QTextCharFormat &change);
    void styleClicked(Style style);
    void showStyleButton(Style style, bool on);
    bool &styleValue(Style style);
    bool &styleSame(Style style);
    void alignPressed(Align align);
    void alignClicked(Align align);
    void showAlignButtons();
    void applyAlignment();
    // The alignment last applied to the whole text, given back to every
    // paragraph an edit left with another.
    void mergeParagraphAlignment(bool withLastEdit);
    bool paragraphsKeepAlignment() const;
    void insertScriptCode(const QString &code);
    void insertNormalCode();
    void scriptButtonShown(QToolButton *button, int icon);
    void refresh();
    // Ctrl with a key the editor takes: true when handled (the key is then
    // swallowed).
    bool controlKey(int key);

    ZPLabel *label;
    int *alignmentOut;
    int *rotationOut;
    bool *eraseOut;
    QVector<QColor> palette;
    LabelTextConversion m_conversion;
    LabelStyleState m_state;
    bool styleRuns;
    bool colorEnabled;
    int rotation = 0;
    bool updating = false;
    std::optional<Qt::Alignment> m_paragraphAlignment;
    bool hadSelection = false;
    int selectionLength = 0;

    RecentFontComboBox *fontComboBox = nullptr;
    FontSizeCombo *sizeCombo = nullptr;
    QToolButton *boldButton = nullptr;
    QToolButton *italicButton = nullptr;
    QToolButton *underlineButton = nullptr;
    QToolButton *overlineButton = nullptr;
    QToolButton *strikeoutButton = nullptr;
    QToolButton *normalButton = nullptr;
    QToolButton *superButton = nullptr;
    QToolButton *subButton = nullptr;
    QToolButton *altfontButton = nullptr;
    QToolButton *leftButton = nullptr;
    QToolButton *centerButton = nullptr;
    QToolButton *rightButton = nullptr;
    QComboBox *rotationCombo = nullptr;
    PlotColorWell *colorWell = nullptr;
    QTextEdit *labelEdit = nullptr;
    QCheckBox *eraseBackground = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};
