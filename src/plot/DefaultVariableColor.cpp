#include "plot/DefaultVariableColor.h"

#include <iterator>

namespace {

const int kColors[] = {
    55, 15, 64, 71, 39, 11, 48, 53, 13, 69, 37, 51, 67, 32, 56, 35, 31, 9, 57, 63,
};

} // namespace

int defaultVariableColor(int variable)
{
    const int i = variable % int(std::size(kColors));
    return i < 0 ? 71 : kColors[i];
}
