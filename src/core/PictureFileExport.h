#pragma once

#include <QByteArray>
#include <QPicture>
#include <QString>

#include <functional>

class QSaveFile;
struct ImageExportOptions;

// The picture type codes (file kinds of the suffixes) a picture can be
// exported as. The kinds 22 "jpg" and 24 "tif" are no picture export.
enum PictureTypeCode {
    BmpPictureCode = 20,
    JpegPictureCode = 23,
    TiffPictureCode = 25,
    PngPictureCode = 26,
    WmfPictureCode = 27,
    EmfPictureCode = 28,
    SvgPictureCode = 29,
    PdfPictureCode = 30
};

// The kind of settings dialog a code asks for (1 BMP, 2 JPEG, 3 TIFF,
// 4 PNG, 0 for the others); -1 for a code that is no picture export.
int pictureExportDialogKind(int code);
// The JPEG quality of a quality code 0 to 4 (100, 25, 50, 75, 90); 100
// for any other.
int jpegQualityOf(int qualityCode);

// Writes the picture, drawn at the export scale of the options, to the
// path in the format of the code. True on failure: a code outside the
// eight, an empty picture, a scale below 1 %, a failed conversion,
// generator or write. The
// file is replaced only once everything was written, so a failure leaves
// an existing file as it was. Raster formats beep for a missing format or
// a failed write.
bool writePictureFile(const QPicture &picture, const QString &path, int code, const ImageExportOptions &options);

// The bytes a picture file would hold (writePictureFile without the file);
// empty on failure.
QByteArray pictureFileBytes(const QPicture &picture, const QString &title, int code,
                            const ImageExportOptions &options);

// The step that writes the finished bytes into the open file; false when
// the write failed. Tests put one in place that fails midway; an empty
// step brings the plain write back.
using PictureFileWriteStep = std::function<bool(QSaveFile &file, const QByteArray &bytes)>;
void setPictureFileWriteStep(PictureFileWriteStep step);
