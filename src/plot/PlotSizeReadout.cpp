/*
 * Gives the abstract read-out widget its destructor body.
 */
#include "plot/PlotSizeReadout.h"

// Virtual, so deleting through a QWidget pointer destroys the subclass too.
PlotSizeReadout::~PlotSizeReadout() = default;
