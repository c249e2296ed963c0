#include "plotwindow/pickers/PickerTables.h"

// Markers in rows 0-4 ("Marker"), sizes in row 5 ("Size"), counts in row 6
// ("Num"); each label sits in a band one cell high.
const QVector<MarkerBand> &markerBands()
{
    static const QVector<MarkerBand> bands{
        {0, 60, 672, 0, 24},
        {60, 12, 676, 120, 24},
        {72, 12, 677, 144, 24},
    };
    return bands;
}
