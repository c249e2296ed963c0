#pragma once

#include <array>

// What the evaluator keeps from one run to the next, so that a run without
// set-up (run kind 0: a user function evaluated for one x after another)
// finds the rows, columns, labels and sections of the run that set it up.
struct ProgramRunState
{
    static constexpr int LabelCount = 100;
    static constexpr int FlagCount = 10;

    // 0 a failed probability function or a missing cell read, 1 the last
    // cell read had no value, 2 it was masked, 3 the last statistic failed.
    std::array<bool, FlagCount> testFlags{};
    bool entryPending = false;
    bool exitPending = false;
    int entryStep = -1;
    int exitStep = -1;
    // The step of each label number, -1 when undefined.
    std::array<int, LabelCount> labels{};
    // 0 ordinary, 1 the entry section, 2 the exit section.
    int section = 0;
    int firstColumn = 0;
    int lastColumn = -1;
    int firstRow = 0;
    int lastRow = -1;
    // The selection's last row, also when the run covers the first row only.
    int lastSelectedRow = -1;

    // From the scan of the program; kept with the rows so that a run
    // without set-up addresses cells as the run that set it up did.
    bool usesRows = false;
    bool writesCells = false;
    bool namesColumns = false;
    bool threeDigitColumns = false;

    ProgramRunState() { labels.fill(-1); }
};
