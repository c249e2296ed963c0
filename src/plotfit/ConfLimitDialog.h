#pragma once

#include <QByteArray>
#include <QDialog>

class QLineEdit;

// Asks for the confidence level of the limits of a linear fit, in percent,
// and writes alpha = 1 - level/100 back on OK (level limited to
// 0.0001-99.999). Keeps its geometry for the run, saved on OK.
class ConfLimitDialog : public QDialog
{
    Q_OBJECT
public:
    ConfLimitDialog(double *alpha, QWidget *parent = nullptr);

    static constexpr double MinPercent = 0.0001;
    static constexpr double MaxPercent = 99.999;

    QLineEdit *edit() const { return m_edit; }

public slots:
    void accept() override;

private:
    double *m_alpha;
    QLineEdit *m_edit;
    static QByteArray s_geometry;
};
