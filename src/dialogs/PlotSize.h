#pragma once

#include "core/PageSettings.h"
#include "dialogs/PlotSizeValues.h"

#include <QDialog>

class PlotSettings;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Set Plot Size": the axis origin, the axis size and the frame size of a
// plot in the application's unit, the page orientation with the paper it
// leaves, and the unit itself. Works on copies; OK writes the record back
// and makes the orientation and the unit the application's. Pie and Polar
// plots are square, so only their Y sizes can be edited.
class PlotSize : public QDialog
{
    Q_OBJECT
public:
    PlotSize(PlotSizeValues *values, const PlotSettings *settings, QWidget *parent = nullptr);
    ~PlotSize() override;

    const PlotSizeValues &workingValues() const { return m_work; }
    const PageSettings &workingPage() const { return m_page; }
    bool metric() const { return m_metric; }

public slots:
    void receiveSetToEnglish(bool checked);
    void receiveSetToMetric(bool checked);
    void receiveSetToPortrait(bool checked);
    void receiveSetToLandscape(bool checked);
    void xOriginTextEdited(const QString &text);
    void yOriginTextEdited(const QString &text);
    void xAxisTextEdited(const QString &text);
    void yAxisTextEdited(const QString &text);
    void xFrameTextEdited(const QString &text);
    void yFrameTextEdited(const QString &text);
    void accept() override;

private:
    void setMetric(bool metric);
    void setOrientation(qint32 orientation);
    void showPaper();
    void showLengths();
    QLineEdit *lengthEdit(const char *name);
    QCheckBox *checkBox(const QString &text, const char *name);

    PlotSizeValues *m_record;
    PlotSizeValues m_opened;
    PlotSizeValues m_work;
    PageSettings m_page;
    bool m_metric = false;
    bool m_square = false;
    QLabel *m_paperWidth = nullptr;
    QLabel *m_paperHeight = nullptr;
    QCheckBox *m_originOn = nullptr;
    QCheckBox *m_axisOn = nullptr;
    QCheckBox *m_frameOn = nullptr;
    QLineEdit *m_xOrigin = nullptr;
    QLineEdit *m_yOrigin = nullptr;
    QLineEdit *m_xAxis = nullptr;
    QLineEdit *m_yAxis = nullptr;
    QLineEdit *m_xFrame = nullptr;
    QLineEdit *m_yFrame = nullptr;
    QRadioButton *m_inch = nullptr;
    QRadioButton *m_cm = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
};
