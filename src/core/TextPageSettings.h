#pragma once

class PageSettings;

// The page set-up that data and text windows print with: one record for
// all of them, so a Page Setup made in one window holds in every other.
// The application lends its own record while it lives; without one (a test
// of a lower library) the process keeps a default record of its own.
PageSettings &appTextPageSettings();
// Null takes the record back.
void lendTextPageSettings(PageSettings *settings);
