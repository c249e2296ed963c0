#pragma once

#include <QFont>

// The application's seven standard fonts, in this order: general, title,
// fixed-width data text, smallest readable, symbol, sans-serif default and
// plot text default.
constexpr int AppFontCount = 7;

void initAppFonts(QFont fonts[AppFontCount]);
