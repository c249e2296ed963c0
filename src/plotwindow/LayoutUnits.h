#pragma once

#include <QString>

// The one unit setting the layout dialogs show lengths in (true
// centimetres), and the length texts they read and show, in hundredths of
// an inch.
namespace LayoutUnits {

bool metric();
void setMetric(bool metric);

// A text that does not read as a finite number counts as 0; with
// autoAllowed "auto" in any case reads as 0; with floorAtZero values below
// 0 read as 0.
double lengthFromText(const QString &text, bool metric, bool autoAllowed, bool floorAtZero);

} // namespace LayoutUnits
