#pragma once

#include <QString>

// Rewrites a rich text label's markup in its shortest form: the escapes
// that change nothing before the next character are dropped (backslash u
// then backslash d becomes backslash d; backslash f then backslash n
// vanishes), unknown escapes go, the wanted states are written just before
// each visible character, each line break and the end of the text, and
// every line starts normal. The visible text stays as it was.
QString normaliseLabelEscapes(const QString &text);
