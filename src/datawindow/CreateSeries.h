#pragma once

#include "data/NumberFormat.h"
#include "data/SeriesParameters.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

// The values of a number or date series, shown and read in the format of
// the column the series starts in. Opens with the values of its last use
// (appSettings()) and stores the accepted ones there. A float column's
// values show at most 7 digits; the increment of a date column is a span
// of time (days), not a date.
class CreateSeries : public QDialog
{
    Q_OBJECT
public:
    CreateSeries(const NumberFormat &format, int columnType, QWidget *parent = nullptr);
    void accept() override;

    // The record the settings hold now.
    static SeriesParameters storedParameters();

    QLineEdit *initialValue() const { return m_initial; }
    QLineEdit *incrementValue() const { return m_increment; }
    QLineEdit *multiplier() const { return m_multiplier; }
    QLineEdit *finalValue() const { return m_final; }
    QCheckBox *finalValueCheckBox() const { return m_finalCheck; }

    // The formats the fields are shown and read in.
    NumberFormat valueFormat() const;
    NumberFormat incrementFormat() const;

public slots:
    // Typing a final value turns the limit on.
    void FinalValueChanged();

private:
    NumberFormat m_format;
    int m_columnType;
    QLineEdit *m_initial = nullptr;
    QLineEdit *m_increment = nullptr;
    QLineEdit *m_multiplier = nullptr;
    QLineEdit *m_final = nullptr;
    QCheckBox *m_finalCheck = nullptr;
};
