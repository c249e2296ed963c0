#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

class QCheckBox;
class QPushButton;
class QTableWidget;

// Twelve summary statistics of each selected column, shown in two copies
// of one table side by side (the right one starting at the second column)
// and copied to the clipboard as tab-separated text. It computes nothing:
// a value above 1.69e308 shows "NA" (the statistic does not apply), one
// below -1.69e308 a blank (the column has no value).
class SummaryStats : public QDialog
{
    Q_OBJECT
public:
    SummaryStats(const QStringList &columnNames, const QVector<QVector<double>> &values, QWidget *parent = nullptr);

    void accept() override;

    // The text of a value: "NA", " " or the number in general notation
    // with digits digits and no trailing zeros.
    static QString valueText(double value, int digits);
    // The clipboard text (line feeds, none at the end).
    QString clipboardText(bool transposed) const;
    // Whether Transposed is checked at the next opening; only OK stores it.
    static bool transposedSetting();
    static void setTransposedSetting(bool on);

    QTableWidget *leftTable() const { return m_left; }
    QTableWidget *rightTable() const { return m_right; }
    QCheckBox *transposedCheckBox() const { return m_transposed; }

public slots:
    void CopyToClipboard(bool unused = false);

private:
    void fillTables();

    QStringList m_names;
    QVector<QVector<double>> m_values;
    QStringList m_labels;
    QTableWidget *m_left = nullptr;
    QTableWidget *m_right = nullptr;
    QCheckBox *m_transposed = nullptr;
    QPushButton *m_clipboardButton = nullptr;
    QPushButton *m_okButton = nullptr;
};
