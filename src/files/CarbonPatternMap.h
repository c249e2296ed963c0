#pragma once

#include <QtGlobal>

// The fill and pen patterns of the older documents' drawing objects and
// their current pattern indices. The legacy numbers 0 to 21 and the current
// indices 0 to 22 name the same pictures in another order; 0 to 5 agree.

// A legacy code, read as a signed byte; any code outside 0..21, negative
// ones included, gives pattern 5.
qint16 legacyPatternToPattern(int legacyCode);
// The inverse on 0..22. Index 21, which no legacy code gives, and any value
// outside 0..22 are written as 21 (which reads back as 17).
qint16 patternToLegacyPattern(int pattern);
