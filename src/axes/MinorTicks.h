#pragma once

#include <QtGlobal>

// The number of minor intervals per major step: a count whose nice
// subdivision divides the step, few on a dense axis (more than 8 major
// intervals), more on a sparse one (3 or fewer); at least 2. A step of 0
// leaves minorCount as it was.
void autoMinorCount(double step, int majorCount, qint16 &minorCount);
