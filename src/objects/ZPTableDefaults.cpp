#include "objects/ZPTableDefaults.h"

ZPTableDefaults::ZPTableDefaults() = default;
