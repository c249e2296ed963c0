#pragma once

#include "plot/PlotArrangment.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

// "Arrange Layout": the rows, columns, margins and kept proportions of the
// layout window's grid. Works on a copy of the arrangement and writes it
// back on OK; the margins show in the application's unit.
class ArrangeLayout : public QDialog
{
    Q_OBJECT
public:
    ArrangeLayout(PlotArrangment *arrangement, QWidget *parent = nullptr);
    ~ArrangeLayout() override;

    // The margin's hundredths that the text gives in the unit: rounded
    // half up, held to the 16 bits the arrangement stores.
    static qint16 marginFromText(const QString &text, bool metric);
    // A count of rows or columns that the text gives: unreadable text and
    // values below 1 give 1, values above 32767 give 32767.
    static qint16 countFromText(const QString &text);

public slots:
    void receiveSetToMetric(bool on);
    void receiveSetToEnglish(bool on);
    void hMarginEdited(const QString &text);
    void vMarginEdited(const QString &text);
    void accept() override;

private:
    void setMetric(bool metric);
    void showMargins();

    PlotArrangment *m_record;
    PlotArrangment m_work;
    bool m_metric = false;
    QLineEdit *m_rows = nullptr;
    QLineEdit *m_columns = nullptr;
    QCheckBox *m_aspect = nullptr;
    QRadioButton *m_inch = nullptr;
    QRadioButton *m_cm = nullptr;
    QLineEdit *m_hMargin = nullptr;
    QLineEdit *m_vMargin = nullptr;
};
