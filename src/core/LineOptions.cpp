#include "core/LineOptions.h"

LineOptions::~LineOptions() = default;
