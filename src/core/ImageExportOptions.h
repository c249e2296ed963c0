#pragma once

#include <QSizeF>

class QDataStream;

// Picture export and copy settings. The application holds two (clipboard
// pictures and exported files); each plot window holds its own.
struct ImageExportOptions
{
    bool sameSizeAsPlot = true;
    bool useFrameSize = false;   // false: axisSize is given; true: frameSize
    QSizeF axisSize = QSizeF(400, 0);
    QSizeF frameSize = QSizeF(500, 0);
    qint32 scalePercent = 100;
    bool minimalWhiteSpace = false;
    bool useColor = true;
    bool transparent = false;
    qint32 screenScalingChoice = 3;
    qint32 resolutionChoice = 0;
    qint32 quality = 0;
    qint32 compression = 1;
};

// The defaults with the given screen scaling choice.
void initImageExportOptions(ImageExportOptions &options, int screenScalingChoice);

// The scale percent that the export settings give: screen scaling choices
// 0 to 6 are 100, 200, 300, 400, 500, 600 and 800 percent; a higher choice
// takes the resolution choice (0 to 13, higher taken as 13) of 72 to 1400
// dots per inch, as a percentage of 72 rounded half up.
int imageExportScalePercent(int screenScalingChoice, int resolutionChoice);

// The stream form: an int16 record version, then the fields; version 2
// holds the sizes as two doubles each (59 bytes), version 1 as two int32
// (43 bytes). Any other record version writes nothing.
void writeImageExportOptions(QDataStream &out, const ImageExportOptions &options, int recordVersion);
// Sets the defaults (screen scaling choice 3), then, for a format version
// of 1 or 2, reads one record. A record version other than 1 or 2 throws
// ZPException(10, 15): its length is unknown, so nothing after it could be
// read in step.
void readImageExportOptions(ImageExportOptions &options, QDataStream &in, int formatVersion);
