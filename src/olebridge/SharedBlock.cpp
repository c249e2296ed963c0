#include "olebridge/SharedBlock.h"

SharedBlock::~SharedBlock() = default;
