#pragma once

class Worksheet;
struct GroupTestRecord;

// The t, F and Wilcoxon tests on the columns of a data window: each entry
// operation reads the columns the record names, checks them, gathers their
// usable values (present and not masked; date and time columns count as
// numbers) and runs the test the record asks for (stats/TTests.h with
// rankTest clear, stats/RankTests.h with it set), filling in the record.
//
// Each answers true when the test failed, after its message (ErrorStrings
// 35 to 40; 38 for the t tests' data and 39 for the Wilcoxon tests', also
// when a distribution call failed), with hasResults false; and false with
// hasResults set when it ran. Without a sheet, or when a named column is not
// one of the sheet's, it fails at once, silently, and leaves the record as
// it was.

// Test type Paired: the rows where both columns hold a usable value, in row
// order; discardedPoints counts the rows with only one. Needs 2 such rows.
// Neither column may be text.
[[nodiscard]] bool pairedGroupTest(const Worksheet *sheet, GroupTestRecord &record);

// Test type SingleGroup: the usable values of group 1 against testValue.
// Needs 3 values; the column may not be text.
[[nodiscard]] bool singleGroupTest(const Worksheet *sheet, GroupTestRecord &record);

// Test types Unpaired and UnequalVariance: two numeric columns are two
// groups of their own lengths. A text group 1 column labels the values of
// group 2 by row instead: the first label seen names group 1, the next
// different one group 2, and a third is refused (message 37); labels are
// equal when they have the same length and compare equal as the locale-aware
// sorting option says. Needs 2 values in each group. The rank tests refuse
// UnequalVariance (message 40).
[[nodiscard]] bool unpairedGroupTest(const Worksheet *sheet, GroupTestRecord &record);
