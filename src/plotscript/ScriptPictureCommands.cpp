/*
 * Turns the picture settings that a script statement left in the shared state into export options,
 * then writes a file or copies the plot. exportScriptPicture builds the options and the type code
 * together; with a named file both go to the window's export, and without one only the options go
 * on to copyPlotPicture. The copy draws the plot into a QPicture first and converts that to TIFF
 * bytes or clipboard data.
 */
#include "plotscript/ScriptPictureCommands.h"

#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "core/PictureConversion.h"
#include "core/PictureFileExport.h"
#include "files/DocumentFiles.h"
#include "plot/PictureMimeData.h"
#include "plot/PlotClipboard.h"
#include "plot/Plot.h"
#include "plot/PlotPictureRendering.h"
#include "plotscript/PlotScriptState.h"
#include "plotwindow/PlotWindow.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cmath>

namespace {

// ErrorStrings.
constexpr int BadFilePathMessage = 96;
// The screen scaling choice the script settings start from.
constexpr int ScriptScalingChoice = 3;

// The exportpict type values (the picture format words of the language).
namespace PictureFormat {
constexpr int Bitmap = 4;
constexpr int Gif = 5;
constexpr int Jpeg = 6;
constexpr int Tiff = 7;
constexpr int Png = 8;
constexpr int Svg = 9;
constexpr int Pdf = 11;
} // namespace PictureFormat

// A length of the statement in hundredths of an inch; what is not a
// positive finite number is none (the plot's proportions decide).
double hundredths(double length, bool centimetres)
{
    // The finite test is needed beside the comparison, because NaN <= 0 is false and would pass.
    if (!std::isfinite(length) || length <= 0)
        return 0;
    // 2.54 centimetres and 1 inch both give 100.
    return centimetres ? length * 100 / 2.54 : length * 100;
}

// For the types not listed here, gif among them, the Grayscale flag is ignored and useColor keeps
// its initial value.
bool isRasterGrey(int type)
{
    return type == PictureFormat::Bitmap || type == PictureFormat::Jpeg || type == PictureFormat::Tiff
        || type == PictureFormat::Png;
}

bool takesTransparency(int type)
{
    // Gif belongs here because it is exported under the PNG code.
    return type == PictureFormat::Gif || type == PictureFormat::Tiff || type == PictureFormat::Png;
}

} // namespace

int scriptPictureCode(int pictureType)
{
    switch (pictureType) {
    case PictureFormat::Bitmap: return BmpPictureCode;
    case PictureFormat::Gif:
    case PictureFormat::Png: return PngPictureCode;
    case PictureFormat::Jpeg: return JpegPictureCode;
    case PictureFormat::Svg: return SvgPictureCode;
    case PictureFormat::Pdf: return PdfPictureCode;
    default: return TiffPictureCode;
    }
}

ImageExportOptions scriptPictureOptions(const PlotScriptState &s, bool metafile, int &code)
{
    ImageExportOptions o;
    initImageExportOptions(o, ScriptScalingChoice);
    o.scalePercent = s.pictureScale;
    const bool cm = s.pictureFlags & ScriptPictureFlag::Centimetres;
    // Each side is converted on its own, so a width of 3 inches with no usable height gives (300,
    // 0).
    const QSizeF size(hundredths(s.xSize, cm), hundredths(s.ySize, cm));
    switch (s.sizeMode) {
    case 1:
        o.sameSizeAsPlot = false;
        o.useFrameSize = false;
        o.axisSize = size;
        break;
    case 2:
        o.sameSizeAsPlot = false;
        o.useFrameSize = true;
        o.frameSize = size;
        break;
    default:
        o.sameSizeAsPlot = true;
        o.useFrameSize = false;
        break;
    }
    o.minimalWhiteSpace = s.pictureFlags & ScriptPictureFlag::MinWhitespace;
    // A metafile returns before pictureType is read, so a type, quality or compression in the
    // state has no effect on it.
    if (metafile) {
        code = EmfPictureCode;
        return o;
    }
    const int type = s.pictureType;
    code = scriptPictureCode(type);
    if (isRasterGrey(type))
        o.useColor = !(s.pictureFlags & ScriptPictureFlag::Grayscale);
    o.transparent = takesTransparency(type) && (s.pictureFlags & ScriptPictureFlag::Transparent);
    if (type == PictureFormat::Jpeg)
        o.quality = s.jpegQuality;
    if (type == PictureFormat::Tiff)
        o.compression = s.tiffCompression;
    return o;
}

bool copyPlotPicture(PlotWindow &window, const ImageExportOptions &options, QByteArray *pictureBytes, bool report)
{
    // The drawing divides by the scale.
    if (options.scalePercent < 1 || !window.plot())
        return true;
    if (pictureExportRefused(*window.plot(), options, true, report))
        return true;
    QPicture picture;
    renderPlotToPicture(*window.plot(), picture, options);
    if (picture.isNull())
        return true;
    // The resolution follows the scale from 72 dots per inch: 100 percent gives 72 and 200 percent
    // gives 144.
    const double dpi = options.scalePercent * 72.0 / 100;
    if (pictureBytes) {
        *pictureBytes = pictureToTiffBytes(picture, dpi, WhiteBackground);
        // An empty array means the conversion failed, which is reported as true like the other
        // failures.
        return pictureBytes->isEmpty();
    }
    QClipboard *board = QGuiApplication::clipboard();
    if (!board)
        return true;
    // The picture record and its enhanced metafile (through the program's
    // converter), as a copy offers them on Windows, whatever this platform
    // offers; an image beside them.
    board->clear();
    // The clipboard takes ownership of the mime data, so it must not be deleted here.
    board->setMimeData(PlotClipboard::pictureMimeData(picture, dpi, PictureOffer::Windows));
    return false;
}

bool exportScriptPicture(PlotWindow &window, bool metafile, QByteArray *pictureBytes, FormulaRunFlags flags)
{
    const PlotScriptState &s = plotScriptState();
    int code = TiffPictureCode;
    const ImageExportOptions options = scriptPictureOptions(s, metafile, code);
    if (!(s.pictureFlags & ScriptPictureFlag::FileNamed))
        return copyPlotPicture(window, options, pictureBytes, flags.testFlag(FormulaRunFlag::ReportErrors));
    // path starts as the name given in the statement, and it is path that the error message shows
    // when resolving fails.
    QString path = s.pictureFile;
    if (!appFolders()->resolvePath(s.pictureFile, path, true)) {
        if (flags.testFlag(FormulaRunFlag::ReportErrors))
            showErrorMessageArg(BadFilePathMessage, path);
        else
            appBeep();
        return true;
    }
    return window.exportPicture(pathWithKindExtension(path, code), code, options);
}
