#pragma once

#include "stats/AnovaEngine.h"

// What Calculate of the Anova dialog does with the columns in its lists:
// either a message (an ErrorStrings number) in place of a run, or the
// design to give the engine and the entry to call. Friedman takes no
// factor columns; its count is passed as 0.
struct AnovaRunChoice
{
    enum class Entry { None, ByColumns, ByFactors };

    // ErrorStrings numbers of the refusals.
    static constexpr int MoreThanOneVariable = 41;
    static constexpr int OneOrMoreDependents = 42;
    static constexpr int OneDependent = 43;
    static constexpr int OnlyOneDependent = 44;
    static constexpr int ThreeOrMoreVariables = 59;
    static constexpr int OneFactorOneDependent = 60;

    int message = 0;  // 0 when the run goes ahead
    AnovaDesign design = AnovaDesign::None;
    Entry entry = Entry::None;
    // Friedman always measures the same subjects again.
    bool forceRepeated = false;

    static AnovaRunChoice choose(AnovaTestFamily family, int factors, int dependents, bool repeated);
};
