#pragma once

#include "plot/PlotIdentifyReadout.h"

#include <QPoint>

class QLabel;

// The identify tool's read-out: a small panel at the top-left of the plot
// window's scroll area with eight rows of a caption and a value. It starts
// hidden; the plot shows it while the identify tool's button is held.
class PlotIdentWidget : public PlotIdentifyReadout
{
    Q_OBJECT
public:
    static constexpr int RowCount = 8;

    explicit PlotIdentWidget(QWidget *parent);

    void setFieldsShown(Fields fields) override;
    void setFieldText(Field field, const QString &text, bool resize) override;
    void adjustToContents() override;

    void setXText(const QString &text, bool resize) { setFieldText(XField, text, resize); }
    void setYText(const QString &text, bool resize) { setFieldText(YField, text, resize); }
    void setX2Text(const QString &text, bool resize) { setFieldText(X2Field, text, resize); }
    void setY2Text(const QString &text, bool resize) { setFieldText(Y2Field, text, resize); }
    void setRText(const QString &text, bool resize) { setFieldText(RField, text, resize); }
    void setThetaText(const QString &text, bool resize) { setFieldText(ThetaField, text, resize); }
    void setPercentText(const QString &text, bool resize) { setFieldText(PercentField, text, resize); }
    void setPieValueText(const QString &text, bool resize) { setFieldText(ValueField, text, resize); }

    bool isShown() const { return m_shown; }
    QLabel *valueLabel(Field field) const;
    QLabel *captionLabel(Field field) const;

public slots:
    void receiveSetVisible(bool visible) override;
    void receivePosition(const QPoint &position);

private:
    int rowOf(Field field) const;

    QLabel *m_captions[RowCount] = {};
    QLabel *m_values[RowCount] = {};
    bool m_shown = false;
};
