#pragma once

#include <QtGlobal>

// The marker type code of a marker by its number in the order markers are
// offered to scripts (0 to 60; numbers outside are limited to that range):
// 0-9 themselves, 10 -> 22, 11-20 -> number - 1, 21 -> 23, 22 -> 20,
// 23-58 -> number + 1, 59 -> 21, 60 -> 0.
qint16 markerCodeForNumber(int number);
