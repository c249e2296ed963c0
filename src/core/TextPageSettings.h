#pragma once

class PageSettings;
class QPrinter;

// The page set-up that data and text windows print with: one record for
// all of them, so a Page Setup made in one window holds in every other.
// The application lends its own record while it lives; without one (a test
// of a lower library) the process keeps a default record of its own.
PageSettings &appTextPageSettings();
// Null takes the record back.
void lendTextPageSettings(PageSettings *settings);
// Gives the printer the page size, orientation and margins of that record.
// Margins that were never set (all zero) leave the printer's own; the
// printer keeps each margin at least at its printable minimum.
void applyTextPageSettings(QPrinter &printer);
