#pragma once

#include "plot/PlotDataSelection.h"

#include <QString>
#include <QVector>
#include <QtGlobal>

class QDataStream;

// What a saved plot of a plot-script run becomes (PlotScriptRecord::
// saveFormat), and the file kind each is written as: the plot-document
// kind for the two document forms, the picture type codes of
// core/PictureFileExport.h for the others.
namespace ScriptSaveFormat {
constexpr int WithData = 0;      // plot document with private copies of its data
constexpr int WithoutData = 1;   // plot document alone
constexpr int Bmp = 2;
constexpr int Jpeg = 3;
constexpr int Tiff = 4;
constexpr int Png = 5;
constexpr int Wmf = 6;
constexpr int Emf = 7;
constexpr int Svg = 8;
constexpr int Pdf = 9;
constexpr int Count = 10;

// The FileTypes kind of plot documents ("ypc").
constexpr int PlotDocumentKind = 4;

// The file kind of a save format: PlotDocumentKind for 0 and 1, the
// picture code for 2 to 9, -1 for any other value.
int fileKindOf(int saveFormat);
} // namespace ScriptSaveFormat

// The whole content of a plot script: the template the plots are built
// from, one data group per plot with its title and legend texts, and what
// happens to each plot once built. A plain value: copied member-wise and
// owning its strings and vectors.
//
// titles[i] and legends[i] belong to groups[i] only when both exist; the
// lists may be shorter or longer than the groups. A legend holds its
// entries separated by tabs or by the group separator character.
struct PlotScriptRecord
{
    // The most groups a record holds; a stream naming more is damaged. The
    // parser, the form and the writer refuse more, so what is saved opens.
    static constexpr int MaxGroups = 1000;
    // The most titles and the most legends a record holds, as for groups.
    static constexpr int MaxTexts = 100000;

    // Within the limits above: what a script document can hold.
    bool fitsDocument() const;
    // The refusal of one more group, or one more title or legend: its
    // message with the limit, and true.
    static bool refuseGroupBeyondLimit();
    static bool refuseTextBeyondLimit();

    PlotScriptRecord() = default;

    // Every field back to its default. The lists keep their storage.
    void resetToDefaults();

    bool operator==(const PlotScriptRecord &o) const;
    bool operator!=(const PlotScriptRecord &o) const { return !(*this == o); }

    // Tag 0xF0000049, version 1, the three flags as bytes, the four int32,
    // the prefix, then the titles, the legends and the groups, each list as
    // an int32 count and its elements.
    QDataStream &write(QDataStream &out) const;
    // Reads that form into a copy and takes it only at the end: another tag
    // throws ZPException(9, 14), another version (10, 15), a cut stream, a
    // stream error or a count that cannot be right (negative, beyond its
    // limit or beyond the bytes left) (8, 16); the record is then as it
    // was. Groups are read through PlotDataSelection::read.
    QDataStream &read(QDataStream &in);

    bool autoPrint = false;
    bool autoSave = false;
    // The template is a plot window (templateWindowId) rather than a plot
    // type of the gallery.
    bool templateIsPlot = false;
    qint32 saveFormat = ScriptSaveFormat::WithData;
    // 0 each plot printed by itself, 1 printed through the layout window.
    qint32 printOption = 0;
    // The template's plot type code; -1 no template chosen.
    qint32 templateValue = -1;
    // The template plot window's id; -1 when the template is no window.
    // A stored id is that of the run that wrote it.
    qint32 templateWindowId = -1;
    QString prefix;
    QVector<QString> titles;
    QVector<QString> legends;
    QVector<PlotDataSelection> groups;
};

QDataStream &operator<<(QDataStream &out, const PlotScriptRecord &record);
QDataStream &operator>>(QDataStream &in, PlotScriptRecord &record);
