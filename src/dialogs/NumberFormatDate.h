#pragma once

#include "plot/LabelFormat.h"

#include <QDialog>

// "Numeric Format": how dates or elapsed times are written in value labels.
// Date mode offers the date formats, a precision whose entries depend on the
// format (kept in the digits as 1, 3, 5 or 6: one part, two parts, the whole
// date, the date with its time) and a short year; time mode, chosen by the
// format's time-code bit, the elapsed-time formats and their decimals.
// Edits a copy; OK writes it into the caller's record, Cancel writes nothing.
class NumberFormatDate : public QDialog
{
    Q_OBJECT
public:
    struct Form;

    NumberFormatDate(LabelFormat *format, QWidget *parent = nullptr);
    ~NumberFormatDate() override;

    const LabelFormat &workingCopy() const { return workingFormat; }
    bool isTimeMode() const { return timeMode; }

public slots:
    void accept() override;
    void doDateFormatChanged(int entry);
    void doDigitsChanged(int entry);

private:
    void firstFilling();
    void fillPrecisionChoices(int dateFormat);

    Form *form = nullptr;
    LabelFormat *format = nullptr;
    LabelFormat workingFormat;
    bool timeMode = false;
};
