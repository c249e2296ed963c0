#pragma once

// The two lengths of the legacy records that keep one entry per plotted
// variable (or a fixed set of values): Full holds every entry (99
// variables), Short the older count (20 variables); each record's header
// says what its short form leaves out. Documents before version 19 hold
// the short forms.
enum class LegacyTableForm { Full, Short };
