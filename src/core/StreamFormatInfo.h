#pragma once

#include <QString>

// The identifiers of the program's own binary streams: the magic, the MIME
// text of each stream kind and the QDataStream version it is written with.
struct StreamFormatInfo
{
    qint32 highestStreamVersion = 19;   // QDataStream::Qt_5_13, the highest a reader takes
    qint32 writtenStreamVersion = 18;   // QDataStream::Qt_5_12
    qint32 magic = qint32(0xAB00EF00u);
    QString dataWindowMime = QStringLiteral("corvalumetry/data-window-binary");
    QString dataFileMime = QStringLiteral("corvalumetry/data-file-binary");
    QString textTableMime = QStringLiteral("corvalumetry/text-table");
    qint32 textTableVersion = 18;
    QString macroFileMime = QStringLiteral("corvalumetry/macro-file-binary");
    qint32 macroFileVersion = 18;
    QString colorPaletteMime = QStringLiteral("corvalumetry/plotcolorpalette-file-binary");
    qint32 colorPaletteVersion = 18;
    QString plotObjectsMime = QStringLiteral("corvalumetry/plot-objects-binary");
    qint32 plotObjectsVersion = 18;
    QString plotFileMime = QStringLiteral("corvalumetry/plot-file-binary");
    qint32 plotFileVersion = 18;
    QString layoutFileMime = QStringLiteral("corvalumetry/layout-file-binary");
    qint32 layoutFileVersion = 18;
    QString plotScriptMime = QStringLiteral("corvalumetry/plotscript-file-binary");
    qint32 plotScriptVersion = 18;
    QString preferencesMime = QStringLiteral("corvalumetry/preferences-file-binary");
    qint32 preferencesVersion = 18;
    QString styleFileMime = QStringLiteral("corvalumetry/style-file-binary");
    qint32 styleFileVersion = 18;
    QString pictureMime = QStringLiteral("corvalumetry/qpicture");
    QString pdfMime = QStringLiteral("application/pdf");
    QString svgMime = QStringLiteral("image/svg+xml");
    QString tableCellsMime = QStringLiteral("corvalumetry/zptable-cells-binary");
    QString tableStylesMime = QStringLiteral("corvalumetry/zptable-styles-binary");
    QString pointIdentifyMime = QStringLiteral("corvalumetry/plot-point-identify");
    QString tiffMime = QStringLiteral("application/tiff");
    QString emfMime = QStringLiteral("image/x-emf");
};
