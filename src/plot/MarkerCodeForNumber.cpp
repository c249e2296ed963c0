#include "plot/MarkerCodeForNumber.h"

qint16 markerCodeForNumber(int number)
{
    const int n = number < 0 ? 0 : (number > 60 ? 60 : number);
    if (n <= 9)
        return qint16(n);
    if (n == 10)
        return 22;
    if (n <= 20)
        return qint16(n - 1);
    if (n == 21)
        return 23;
    if (n == 22)
        return 20;
    if (n <= 58)
        return qint16(n + 1);
    return n == 59 ? 21 : 0;
}
