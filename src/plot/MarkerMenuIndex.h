#pragma once

// The marker type of an item of the marker picker's menu (the index taken
// into 0..60); 0 for the items that show no marker type.
int markerTypeForMenuIndex(int menuIndex);
