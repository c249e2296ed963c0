#pragma once

#include "data/AbstractDataColumn.h"
#include "data/NumberFormat.h"

#include <QtGlobal>

// What one number format of a workbook asks of the column its first value
// lands in. kind is a column type (AbstractDataColumn::Type). code is the
// notation (NumberFormat::Notation) for the number kinds, for the date and
// time kind a date code, or a time code when flags has
// NumberFormat::UseTimeFormat (date and time codes: data/DateTimeFormat.h).
// flags are NumberFormat flag bits.
struct ExcelFormatEntry
{
    // digits (and code) when the format does not say.
    static constexpr qint16 NotGiven = 255;
    // What NotGiven digits become wherever digits are applied.
    static constexpr qint16 DefaultDigits = 7;

    qint32 kind = AbstractDataColumn::FloatType;
    qint16 code = 0;
    qint16 digits = 5;
    qint16 flags = 0;

    bool operator==(const ExcelFormatEntry &o) const
    {
        return kind == o.kind && code == o.code && digits == o.digits && flags == o.flags;
    }
    bool operator!=(const ExcelFormatEntry &o) const { return !(*this == o); }

    // The digits to apply.
    int appliedDigits() const { return digits == NotGiven ? DefaultDigits : digits; }
};
