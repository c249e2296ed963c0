#pragma once

#include "plot/EBar.h"

#include <QColor>
#include <QDialog>
#include <QVector>

class ColorCombo;
class ErrorBarCombo;
class LineWidthCombo;
class QCheckBox;
class QLabel;
class QLineEdit;

// "Error Bar Settings": one error bar's kinds of upper and lower error,
// the percentage, fixed and standard-deviation values, the data columns
// that hold errors (from the variable's data window), colour, width and
// the drawing flags. With "Link Error Bars" the lower part follows every
// choice of the upper part and the other way round. Works on a copy that
// OK writes into the caller's record, the values as their absolute values.
class ErrorSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    ErrorSettingsDialog(const QVector<QColor> &palette, ErrorBarSpec *bar, int dataWindowId,
                        QWidget *parent = nullptr);
    ~ErrorSettingsDialog() override;

    const ErrorBarSpec &workingBar() const { return m_bar; }

public slots:
    void accept() override;
    void doCurrentColorChanged(int index);
    void doLineWidthChanged(int index);
    void doUpperTypeChanged(int type);
    void doLowerTypeChanged(int type);
    void doUpperDColumnChanged(int column);
    void doLowerDColumnChanged(int column);
    void doLinkErrorBarsClicked(bool checked);
    void doCenterTextClicked(bool checked);
    void doDrawCapOnlyClicked(bool checked);
    void doDrawErrorArcClicked(bool checked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void fill(const QVector<QColor> &palette, int dataWindowId);
    bool linked() const { return m_bar.options & EBar::UpperLowerLinked; }
    void setFlag(int bit, bool on);
    // Shows a type or column in a combo without its signals feeding back.
    void showType(ErrorBarCombo *combo, int type);
    void showColumn(ErrorBarCombo *combo, int column);

    ErrorBarSpec *m_target;
    ErrorBarSpec m_bar;
    bool m_updating = false;

    QLabel *m_image = nullptr;
    ErrorBarCombo *m_upper = nullptr;
    QCheckBox *m_link = nullptr;
    ErrorBarCombo *m_lower = nullptr;
    ColorCombo *m_color = nullptr;
    LineWidthCombo *m_width = nullptr;
    QLineEdit *m_percent = nullptr;
    QLineEdit *m_fixed = nullptr;
    QLineEdit *m_stdDev = nullptr;
    QCheckBox *m_centerText = nullptr;
    QCheckBox *m_capOnly = nullptr;
    QCheckBox *m_errorArc = nullptr;
};
