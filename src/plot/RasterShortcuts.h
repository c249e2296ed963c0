#pragma once

// Whether the drawing of markers and recorded lines may take the screen's
// shortcuts: markers stamped from images rendered once per style, thin
// lines drawn one device pixel wide at the device's resolution. They apply
// only where the painter paints pixels (DevicePixelPainter says so); the
// printer, PDF, SVG and picture exports keep the vector drawing.
enum class RasterShortcuts { Off, Allowed };
