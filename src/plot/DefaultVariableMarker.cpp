#include "plot/DefaultVariableMarker.h"

#include <iterator>

namespace {

const int kMarkers[] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 22, 10, 12, 13, 15, 16, 17, 18, 19, 23,
    20, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
};

} // namespace

int defaultVariableMarker(int variable)
{
    const int n = int(std::size(kMarkers));
    return variable < 0 ? kMarkers[0] : kMarkers[variable % n];
}
