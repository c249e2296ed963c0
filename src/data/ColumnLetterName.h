#pragma once

#include <QString>

// The spreadsheet letters of a 0-based column position: A to Z, then AA
// to ZZ, then AAA on (ALL for 999, the last column a window can have).
// Empty for a negative position.
QString columnLetterName(int position);
