#pragma once

// What an entry of the Curve Fit menu's General submenu stands for, read
// from the entry's data: -1 Edit General..., -2 Library..., 0 and up the
// fit of that place in the general fit library, run as fit code
// FirstGeneralFitCode + place. Any other value stands for nothing.
struct GeneralFitChoice
{
    enum Kind { Nothing, EditGeneralFits, EditLibrary, RunFit };
    static constexpr int FirstGeneralFitCode = 10;

    Kind kind = Nothing;
    int fitCode = -1;   // for RunFit only

    static GeneralFitChoice fromEntryData(int data);
};
