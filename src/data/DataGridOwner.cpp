/*
 * Anchors the owner interface with an out-of-line virtual destructor.
 */
#include "data/DataGridOwner.h"

DataGridOwner::~DataGridOwner() = default;
