#include "commands/GeneralFitChoice.h"

#include <climits>

GeneralFitChoice GeneralFitChoice::fromEntryData(int data)
{
    GeneralFitChoice choice;
    if (data == -1) {
        choice.kind = EditGeneralFits;
    } else if (data == -2) {
        choice.kind = EditLibrary;
    } else if (data >= 0 && data <= INT_MAX - FirstGeneralFitCode) {
        choice.kind = RunFit;
        choice.fitCode = FirstGeneralFitCode + data;
    }
    return choice;
}
