/*
 * Clears the results by copying the choices into a fresh record and assigning it back, so a new
 * field is reset unless it is copied here too.
 */
#include "stats/GroupTestRecord.h"

GroupTestRecord::GroupTestRecord(bool rankTest, TestType testType)
    : rankTest(rankTest), testType(testType)
{
}

void GroupTestRecord::resetResults()
{
    GroupTestRecord cleared(rankTest, testType);
    cleared.group1Column = group1Column;
    cleared.group2Column = group2Column;
    cleared.correlation = correlation;
    cleared.fTest = fTest;
    cleared.showGroupInfo = showGroupInfo;
    cleared.testValue = testValue;
    *this = cleared;
}
