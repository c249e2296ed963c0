#include "plot/LineOptions.h"

LineOptions::~LineOptions() = default;
