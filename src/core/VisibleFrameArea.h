#pragma once

#include <QRect>

class QWidget;

// The area a window's frame may take, in the coordinates it moves in: a
// top-level frame its screen's available area, a frame inside the main
// window the part of the document area that the screen shows.
QRect visibleFrameArea(const QWidget *frame);
