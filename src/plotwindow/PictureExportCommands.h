#pragma once

#include <QString>

class Plot;
class PlotWindow;
struct ImageExportOptions;

// Saving a plot or layout window as a picture.

// Runs the picture settings dialog of the code's kind on the record, which
// it changes only when accepted. True for cancelled, and for a code that
// is no picture export (no dialog then). The dialog is modal over the
// plot's window, or the main window without a plot.
bool askPictureExportSettings(int code, ImageExportOptions &settings, Plot *over = nullptr);

// The application's picture export settings: the record it lends (null
// takes it back), else one of the process with the defaults.
void lendPictureExportSettings(ImageExportOptions *settings);
ImageExportOptions &pictureExportSettings();

// Asks for the settings on a copy of the application's picture settings,
// keeps the accepted copy as the application's and exports the window
// with it. True when cancelled or nothing was written.
bool exportWindowPicture(PlotWindow *window, const QString &path, int code);
