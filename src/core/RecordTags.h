#pragma once

#include "core/RecordTag.h"

#include <QVector>

// Every tagged record kind of the program: name, kind number (the tag is
// 0xF0000000 + kind) and the version written. Readers accept versions 1 to
// the version written. Kinds 0x0D and 0x25 are not used.
#define ZP_RECORD_TAGS(X)                  \
    X(NumberFormat, 0x01, 1)               \
    X(ColumnInfo, 0x02, 1)                 \
    X(FloatDataColumn, 0x03, 1)            \
    X(DoubleDataColumn, 0x04, 1)           \
    X(LongDataColumn, 0x05, 1)             \
    X(TimeDataColumn, 0x06, 1)             \
    X(TextDataColumn, 0x07, 1)             \
    X(CProgramData, 0x08, 1)               \
    X(CalculatorEqn, 0x09, 1)              \
    X(GeneralFit, 0x0A, 1)                 \
    X(GeneralFitTable, 0x0B, 2)            \
    X(TextImportFormat, 0x0C, 1)           \
    X(PlotObject, 0x0E, 1)                 \
    X(ArcObject, 0x0F, 1)                  \
    X(BezierObject, 0x10, 1)               \
    X(BoxObject, 0x11, 1)                  \
    X(GroupObject, 0x12, 1)                \
    X(LineObject, 0x13, 1)                 \
    X(OvalObject, 0x14, 1)                 \
    X(PlotLabel, 0x15, 1)                  \
    X(ZPStyleRun, 0x16, 2)                 \
    X(PolygonObject, 0x17, 1)              \
    X(RBoxObject, 0x18, 1)                 \
    X(PListObject, 0x19, 1)                \
    X(ZPLabel, 0x1A, 1)                    \
    X(ObjectAttributes, 0x1B, 1)           \
    X(ArrowHeadSpec, 0x1C, 1)              \
    X(PictureObject, 0x1D, 1)              \
    X(ImageObject, 0x1E, 1)                \
    X(PlotDataObject, 0x1F, 1)             \
    X(TableObject, 0x20, 1)                \
    X(ZPTableCellStyle, 0x21, 1)           \
    X(ZPTableFrameStyle, 0x22, 1)          \
    X(ZPTableDefaults, 0x23, 1)            \
    X(ZPTableOptions, 0x24, 1)             \
    X(ZPTableCell, 0x26, 1)                \
    X(ZPTable, 0x27, 2)                    \
    X(LegendBoxObject, 0x28, 1)            \
    X(PlotDataSelection, 0x29, 1)          \
    X(PlotPoint, 0x2A, 1)                  \
    X(PlotPointEntry, 0x2B, 1)             \
    X(PlotPointList, 0x2C, 1)              \
    X(PlotDisplayList, 0x2D, 2)            \
    X(PlotFrameGeometryRects, 0x2E, 1)     \
    X(PlotFrameGeometryPoints, 0x2F, 1)    \
    X(PlotSettings, 0x30, 2)               \
    X(VariableSettings, 0x31, 1)           \
    X(AxisOptions, 0x32, 1)                \
    X(Axis, 0x33, 1)                       \
    X(ALink, 0x34, 1)                      \
    X(ATics, 0x35, 1)                      \
    X(ALimits, 0x36, 1)                    \
    X(ABreakInfo, 0x37, 1)                 \
    X(LabelFormat, 0x38, 1)                \
    X(AxisPosition, 0x39, 1)               \
    X(GeneralPlotOptions, 0x3A, 1)         \
    X(LabelOptions, 0x3B, 1)               \
    X(LAttributes, 0x3C, 1)                \
    X(PlotSettingsFlags, 0x3D, 1)          \
    X(EBar, 0x3E, 1)                       \
    X(PieInfo, 0x3F, 1)                    \
    X(Limits, 0x40, 1)                     \
    X(PlotSettingsFitOptions, 0x41, 1)     \
    X(PlotDimensions, 0x42, 1)             \
    X(PlotDocument, 0x43, 1)               \
    X(ColumnCurveFit, 0x44, 1)             \
    X(MacPictObject, 0x45, 1)              \
    X(LayoutObject, 0x46, 2)               \
    X(PlotArrangment, 0x47, 1)             \
    X(LayoutEntry, 0x48, 1)                \
    X(PlotScriptRecord, 0x49, 1)           \
    X(RecentFile, 0x4A, 1)                 \
    X(RecentFileList, 0x4B, 1)             \
    X(PrefValues, 0x4C, 3)                 \
    X(ColumnDisplayFormat, 0x4D, 1)        \
    X(PageSettings, 0x4E, 1)

namespace RecordTags {

#define ZP_DECLARE_RECORD_TAG(name, kind, version) \
    constexpr RecordTag name{qint32(0xF0000000u + (kind)), qint16(version)};
ZP_RECORD_TAGS(ZP_DECLARE_RECORD_TAG)
#undef ZP_DECLARE_RECORD_TAG

struct Entry
{
    const char *name;
    RecordTag record;
};

// The whole registry in kind order.
QVector<Entry> all();

} // namespace RecordTags
