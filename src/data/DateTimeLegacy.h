#pragma once

// Older documents stored date and time columns in other units; these turn
// such a value into the program's own count.

// Converts a value read from an older document in place: kinds 3 and 4
// are day counts from 1900 as spreadsheets count them (to seconds since
// 1904), kind 5 a count of minutes (to seconds), kind 6 a count of hours
// (to minutes with two decimals). Any other kind gives 0.
void spreadsheetValueToSeconds(double &value, int legacyKind);
