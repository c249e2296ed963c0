/*
 * Anchors the grid interface with an out-of-line virtual destructor.
 */
#include "data/DataGridAccess.h"

DataGridAccess::~DataGridAccess() = default;
