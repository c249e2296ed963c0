/*
 * Holds the defaulted destructor of DataGridAccess, defined outside its class.
 */
#include "datawindow/DataGridAccess.h"

DataGridAccess::~DataGridAccess() = default;
