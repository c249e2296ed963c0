#pragma once

#include "objects/ObjectAttributes.h"

// The drawing attributes of images, pictures and layout items that a plot
// places for the user (pasted, opened, copied as a picture): no fill, pen
// pattern 1, black on white, line width 1 and no frame line.
ObjectAttributes placedObjectAttributes();
