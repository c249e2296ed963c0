#pragma once

#include "plot/LabelFormat.h"

#include <QDialog>

// "Number Format": how plain numbers are written in value labels and fit
// equation labels (notation, digits or decimals, exponent style, trailing
// zeros, thousands separators, prefix and suffix). Edits a copy; OK writes
// it into the caller's record, Cancel writes nothing. General and
// Engineering always show at least one digit.
class NumberFormatDouble : public QDialog
{
    Q_OBJECT
public:
    struct Form;

    NumberFormatDouble(LabelFormat *format, QWidget *parent = nullptr);
    ~NumberFormatDouble() override;

    const LabelFormat &workingCopy() const { return workingFormat; }

public slots:
    void accept() override;
    void doFormatChange(int entry);
    void prefixEditChanged(const QString &text);
    void suffixEditChanged(const QString &text);

private:
    void firstFilling();
    // The digits label and whether "0" digits may be chosen, for a format entry.
    void updateDigitsChoice(int entry);

    Form *form = nullptr;
    LabelFormat *format = nullptr;
    LabelFormat workingFormat;
};
