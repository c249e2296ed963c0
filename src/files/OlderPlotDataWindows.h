#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

class ColumnCurveFit;
class DataWindow;
struct LegacyFitRecord;
class Plot;
class PlotDataSelection;
class QDataStream;

// The private copies of the data windows that an older plot document
// stores, as its reader makes them: each window is the plot's own from the
// moment it is made, so that a failure closes it with the plot's other
// copies, and the ids the document's selection names are mapped to the new
// windows'.
class OlderPlotDataWindows
{
public:
    explicit OlderPlotDataWindows(Plot &plot) : m_plot(plot) {}

    // A window's stored name made into the name its private copy takes:
    // when the name starts with the window's stored text, the stamp goes in
    // one place after the end of that text (a name that is only the text
    // first gets a blank); any other name, and any name with an empty
    // text, is kept.
    static QString copyName(const QString &name, const QString &storedText, QChar stamp);
    // The other way: the title and stored text that copyName makes into
    // exactly name again. The stamp taken out is the last one whose text
    // before it (less the character before the stamp) fits the stored
    // text's field; a name without one gets an empty text.
    static void storedFields(const QString &name, QChar stamp, QString &title, QString &storedText);
    // The 256-byte title field and the 63-byte stored text of a window
    // entry, made into the copy's name with the text syntax's stamp.
    static QString readCopyName(QDataStream &in);
    // An int16 count (a negative one none) and that many fits, each an
    // int16 column and a record the caller reads; each fit is appended to
    // its column, limited to the window's, and handed to added.
    static void readFits(QDataStream &in, DataWindow *window,
                         const std::function<void(QDataStream &, LegacyFitRecord &)> &readRecord,
                         const std::function<void(int, const ColumnCurveFit &)> &added = {});

    // A new hidden window of 2 columns and 100 rows reading its embedded
    // data document: the plot's private copy under the name, with the old
    // id mapped to its own, unsaved in place and modified. Null when no
    // window could be made (the window limit) or the document was not read.
    DataWindow *readWindow(QDataStream &in, const QString &name, int oldId);
    // Every window made here closed without a question, and the plot's
    // own-data list emptied.
    void closeAll();
    // The selection's window ids, and their second ids, the new ones of the
    // windows stored under them; 0 for an id no window had.
    void mapSelection(PlotDataSelection &selection) const;

private:
    Plot &m_plot;
    QHash<int, int> m_newIdOf;
    QVector<QPointer<DataWindow>> m_made;
};
