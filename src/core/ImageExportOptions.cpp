#include "core/ImageExportOptions.h"

#include "core/AppServices.h"
#include "core/StreamPrimitives.h"
#include "core/ZPException.h"

#include <QDataStream>

void initImageExportOptions(ImageExportOptions &options, int screenScalingChoice)
{
    options = ImageExportOptions();
    options.screenScalingChoice = screenScalingChoice;
}

int imageExportScalePercent(int screenScalingChoice, int resolutionChoice)
{
    static const int kScreenPercents[7] = {100, 200, 300, 400, 500, 600, 800};
    static const int kResolutions[14] = {72, 100, 144, 200, 288, 300, 400, 500, 600, 700, 800, 1000, 1200, 1400};
    if (screenScalingChoice >= 0 && screenScalingChoice <= 6)
        return kScreenPercents[screenScalingChoice];
    const int r = qBound(0, resolutionChoice, 13);
    return roundToInt(kResolutions[r] / 72.0 * 100.0);
}

void writeImageExportOptions(QDataStream &out, const ImageExportOptions &o, int recordVersion)
{
    if (recordVersion != 1 && recordVersion != 2)
        return;
    out << qint16(recordVersion) << o.sameSizeAsPlot << o.useFrameSize;
    if (recordVersion == 2) {
        writeDouble(out, o.axisSize.width());
        writeDouble(out, o.axisSize.height());
        writeDouble(out, o.frameSize.width());
        writeDouble(out, o.frameSize.height());
    } else {
        out << qint32(roundToInt(o.axisSize.width())) << qint32(roundToInt(o.axisSize.height()))
            << qint32(roundToInt(o.frameSize.width())) << qint32(roundToInt(o.frameSize.height()));
    }
    out << o.scalePercent << o.minimalWhiteSpace << o.useColor << o.transparent << o.screenScalingChoice
        << o.resolutionChoice << o.quality << o.compression;
}

void readImageExportOptions(ImageExportOptions &options, QDataStream &in, int formatVersion)
{
    initImageExportOptions(options, 3);
    if (formatVersion != 1 && formatVersion != 2)
        return;
    qint16 version = 0;
    in >> version;
    if (version != 1 && version != 2)
        throw ZPException(10, 15);
    ImageExportOptions r = options;
    in >> r.sameSizeAsPlot >> r.useFrameSize;
    if (version == 2) {
        const double aw = readDouble(in);
        const double ah = readDouble(in);
        const double fw = readDouble(in);
        const double fh = readDouble(in);
        r.axisSize = QSizeF(aw, ah);
        r.frameSize = QSizeF(fw, fh);
    } else {
        qint32 aw = 0, ah = 0, fw = 0, fh = 0;
        in >> aw >> ah >> fw >> fh;
        r.axisSize = QSizeF(aw, ah);
        r.frameSize = QSizeF(fw, fh);
    }
    in >> r.scalePercent >> r.minimalWhiteSpace >> r.useColor >> r.transparent >> r.screenScalingChoice
        >> r.resolutionChoice >> r.quality >> r.compression;
    options = r;
}
