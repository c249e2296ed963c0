#pragma once

#include <QFlags>
#include <QString>
#include <QWidget>

// The panel that shows the identify tool's values while the button is held.
// The plot window makes it (PlotIdentWidget) and gives it to its plot; the
// plot chooses its rows and fills them.
class PlotIdentifyReadout : public QWidget
{
    Q_OBJECT
public:
    // The rows, in the panel's order of setFieldsShown.
    enum Field {
        XField = 0x1,
        YField = 0x2,
        X2Field = 0x4,
        Y2Field = 0x8,
        RField = 0x10,
        ThetaField = 0x20,
        PercentField = 0x40,
        ValueField = 0x80
    };
    Q_DECLARE_FLAGS(Fields, Field)

    using QWidget::QWidget;
    ~PlotIdentifyReadout() override;

    // Shows the rows given and hides the others.
    virtual void setFieldsShown(Fields fields) = 0;
    // The value text of one row; with resize the panel fits it at once.
    virtual void setFieldText(Field field, const QString &text, bool resize) = 0;
    virtual void adjustToContents() = 0;

public slots:
    virtual void receiveSetVisible(bool visible) = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PlotIdentifyReadout::Fields)
