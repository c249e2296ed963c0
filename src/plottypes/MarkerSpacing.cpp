#include "plottypes/MarkerSpacing.h"

#include <algorithm>

qint64 MarkerSpacing::spacing(int mode, qint64 c, int number)
{
    const qint64 n = std::max(number, 1);
    qint64 s = 0;
    if (mode == 3) {
        const qint64 m = std::max<qint64>(1, (c * n + 500) / 1000);
        s = (m / 2 + 1000 * c) / m;
    } else {
        s = (100 * c + n / 2) / n;
    }
    return std::max<qint64>(s, 1);
}
