#pragma once

#include "plot/LAttributes.h"
#include "plot/LabelOptions.h"

#include <QColor>
#include <QDialog>
#include <QVector>

class ColorCombo;
class FontSizeCombo;
class FontStyleCombo;
class PlotSettings;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class RecentFontComboBox;

// "Text Label Options": the text style of a plot's labels by label kind,
// and the plot-wide text options. The user ticks kinds; the editors show
// what the ticked kinds share (nothing where they differ) and every edit
// goes to all ticked kinds, noted in each kind's change mask (bits 0x01
// family, 0x02 size, 0x04 style, 0x08 colour, 0x10 justification, 0x20
// rotation, 0x40 erase background; 127 the whole record) so that the plot
// changes only what was touched. Works on copies; OK writes them into the
// settings and sets the result: 2 when the label text was linked to the
// variable colours, else 1 when an offset, the script size or the
// alternate font changed, else 0. The ticked kinds are remembered for the
// program's run, from one OK to the next.
class TextOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int KindCount = 11;
    static constexpr int WholeRecord = 127;

    TextOptionsDialog(PlotSettings *settings, const QVector<QColor> &palette, QVector<int> *changeMasks,
                      int *result, QWidget *parent = nullptr);
    ~TextOptionsDialog() override;

    const LabelOptions &workingOptions() const { return m_options; }
    const QVector<LAttributes> &workingAttributes() const { return m_attributes; }
    // The ticks the next dialog opens with; a new run starts with Standard
    // Labels alone.
    static QVector<bool> rememberedKinds();
    static void forgetRememberedKinds();

public slots:
    void accept() override;
    void doSelectAllClicked();
    void doAltFontComboChanged(const QString &family);
    void doLinkTextColorChanged(bool on);
    void doSetDefaultsClicked();
    void doStandardChanged(bool on);
    void doLegendChanged(bool on);
    void doYAxisChanged(bool on);
    void doXAxisChanged(bool on);
    void doEqnChanged(bool on);
    void doY2AxisChanged(bool on);
    void doY2LegendChanged(bool on);
    void doTitlesChanged(bool on);
    void doValueChanged(bool on);
    void doX2AxisChanged(bool on);
    void doFontComboChanged(const QString &family);
    void doColorComboChanged(int color);
    void doSizeComboChanged(int size);
    void doStyleComboChanged(short style);
    void doJustComboChanged(int index);
    void doRotationComboChange(int index);
    void doEraseBackgroundChanged(bool on);

private:
    // The fields of the common record, by their mask bit.
    enum Field { Family, Size, Style, Color, Justification, Rotation, Erase, FieldCount };

    void buildControls();
    void kindToggled(int kind, bool on);
    void refreshEditors();
    void computeCommon();
    void showPercentages();
    // Writes an edit into every ticked kind and notes it in their masks.
    template <class Apply>
    void editTicked(Field field, Apply apply);
    double readPercentage(int field) const;

    PlotSettings *m_settings;
    QVector<int> *m_masks;
    int *m_result;
    QVector<QColor> m_palette;
    LabelOptions m_options;
    QVector<LAttributes> m_attributes;
    bool m_ticked[KindCount] = {};
    int m_tickedCount = 0;
    LAttributes m_common;
    bool m_same[FieldCount] = {};
    bool m_updating = false;
    // The percentages the user typed into; the others keep their stored
    // fraction rather than the rounded one shown.
    bool m_percentEdited[3] = {};

    QVector<QCheckBox *> m_boxes;
    QLineEdit *m_percentEdits[3] = {};
    RecentFontComboBox *m_altFont = nullptr;
    QCheckBox *m_link = nullptr;
    RecentFontComboBox *m_font = nullptr;
    FontSizeCombo *m_size = nullptr;
    FontStyleCombo *m_style = nullptr;
    ColorCombo *m_color = nullptr;
    QComboBox *m_justification = nullptr;
    QComboBox *m_rotation = nullptr;
    QCheckBox *m_erase = nullptr;
    QPushButton *m_defaults = nullptr;
    QPushButton *m_selectAll = nullptr;
    QPushButton *m_ok = nullptr;
};
