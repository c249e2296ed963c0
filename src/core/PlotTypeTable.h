#pragma once

#include <QIcon>
#include <QString>

// The plot types by code: 0 none, 1 Line, 2 Scatter ... 29 Bubble. This
// numbering is the plot type of the whole program.
constexpr int PlotTypeCount = 30;

// The long name ("Scatter Plot"); empty outside 0-29.
QString plotTypeName(int code);
// The short name ("Scatter"); empty outside 1-29.
QString plotTypeShortName(int code);
// The type's gallery menu picture; a null icon outside 1-29.
QIcon plotTypeIcon(int code);
// The gallery icon number; -1 outside 1-29.
int plotTypeIconNumber(int code);
