#include "core/LabelInfo.h"

LabelInfo::~LabelInfo() = default;
