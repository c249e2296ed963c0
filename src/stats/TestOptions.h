#pragma once

#include "stats/GroupTestRecord.h"

// The choices the Student t and Wilcoxon dialogs share: one record of the
// application for the whole run, written back only when a dialog closes
// with OK.
struct TestOptions
{
    TestType testType = TestType::Paired;
    bool showGroupInfo = true;
    bool fTest = true;        // add the F test to the unpaired t tests
    bool correlation = true;  // add the correlation to the paired t test
    double testValue = 0.0;   // of a single-group test

    bool operator==(const TestOptions &o) const
    {
        return testType == o.testType && showGroupInfo == o.showGroupInfo && fTest == o.fTest
            && correlation == o.correlation && testValue == o.testValue;
    }
    bool operator!=(const TestOptions &o) const { return !(*this == o); }
};
