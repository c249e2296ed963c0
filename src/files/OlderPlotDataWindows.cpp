/*
 * Rebuilds the data windows embedded in an older plot document as private copies of the plot, and
 * converts between a window's stored title fields and the stamped name of its copy. For each entry
 * the calls follow the stream: readCopyName, then readWindow, then readFits. readWindow records
 * the window it makes and maps its old id. Once all are read mapSelection rewrites the selection;
 * after a failure closeAll closes what was made.
 */
#include "files/OlderPlotDataWindows.h"

#include "core/AppShell.h"
#include "core/StreamPrimitives.h"
#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "datawindow/DataDocument.h"
#include "datawindow/DataWindow.h"
#include "files/LegacyFitRecord.h"
#include "files/LegacyTextFields.h"
#include "plot/Plot.h"
#include "plot/PlotDataSelection.h"

QString OlderPlotDataWindows::copyName(const QString &name, const QString &storedText, QChar stamp)
{
    if (storedText.isEmpty() || !name.startsWith(storedText))
        return name;
    QString result = name;
    // With the stamp "@" and the text "Data", the name "Data 1" becomes "Data @1". The name "Data"
    // first gets its blank and becomes "Data @".
    if (result.size() == storedText.size())
        result.append(QLatin1Char(' '));
    result.insert(storedText.size() + 1, stamp);
    return result;
}

namespace {

constexpr int TitleBytes = 256;
constexpr int StoredTextBytes = 63;

} // namespace

void OlderPlotDataWindows::storedFields(const QString &name, QChar stamp, QString &title, QString &storedText)
{
    // copyName puts the stamp one place after the text's end: the stamp at
    // p comes back from the text name[0, p - 1) and the name without it.
    for (int p = name.lastIndexOf(stamp); p >= 1; p = name.lastIndexOf(stamp, p - 1)) {
        // "Data @1" has its stamp at 5, so the text is "Data" and the title below "Data 1". p is
        // at least 1 here, which keeps the p - 1 of the next search from becoming -1, which
        // lastIndexOf takes as the last character.
        const QString text = name.left(p - 1);
        // Text that does not come back unchanged from the stored field could not rebuild the name,
        // so an earlier stamp is tried.
        if (text.isEmpty() || decodeLegacyText(legacyFieldText(text, StoredTextBytes)) != text)
            continue;
        title = name.left(p) + name.mid(p + 1);
        storedText = text;
        return;
    }
    title = name;
    storedText.clear();
}

namespace {

constexpr int SmallestFitBytes = 2 + 2 + 11 * 8 + 10 + 2 + 2;
constexpr int MaxFitsPerWindow = 10000;

} // namespace

QString OlderPlotDataWindows::readCopyName(QDataStream &in)
{
    const QByteArray field = readLegacyBytes(in, TitleBytes);
    const QByteArray text = readLegacyBytes(in, StoredTextBytes);
    return copyName(decodeWithAppCodec(fromShortString(field.constData(), field.size())), decodeLegacyText(text),
                    QLatin1Char('@'));
}

void OlderPlotDataWindows::readFits(QDataStream &in, DataWindow *window,
                                    const std::function<void(QDataStream &, LegacyFitRecord &)> &readRecord,
                                    const std::function<void(int, const ColumnCurveFit &)> &added)
{
    const int fits = qMax<int>(0, readLegacyInt16(in));
    checkLegacyStream(in);
    checkStreamCount(in, fits, SmallestFitBytes, MaxFitsPerWindow);
    Worksheet &sheet = *window->worksheet();
    for (int f = 0; f < fits; ++f) {
        int column = readLegacyInt16(in);
        checkLegacyStream(in);
        LegacyFitRecord record;
        readRecord(in, record);
        // The record has been read by now, so the stream stays in step even when the sheet has no
        // column to take the fit.
        if (sheet.columnCount() < 1)
            continue;
        sheet.clampColumn(column);
        const ColumnCurveFit fit = convertLegacyFit(record);
        sheet.columnFitResults(column)->append(fit);
        if (added)
            added(column, fit);
    }
}

DataWindow *OlderPlotDataWindows::readWindow(QDataStream &in, const QString &name, int oldId)
{
    AppShell *shell = appShell();
    auto *window = qobject_cast<DataWindow *>(shell ? shell->newDataWindow(2, 100, NewWindowFlag::Hidden) : nullptr);
    if (!window)
        return nullptr;
    // Registered before the read, so that closeAll finds the window even if its document fails.
    m_made.append(window);
    m_plot.addOwnDataWindow(window);
    if (readEmbeddedDataWindow(in, window))
        return nullptr;
    window->setPlotDataCopy(true);
    m_newIdOf.insert(oldId, window->windowId());
    window->setWindowName(name);
    window->canSaveInPlace = false;
    window->setModifiedFlag(true);
    return window;
}

void OlderPlotDataWindows::closeAll()
{
    for (const QPointer<DataWindow> &w : qAsConst(m_made)) {
        // The pointer is null for a window destroyed in the meantime.
        if (w)
            w->doClose(true);
    }
    m_made.clear();
    m_newIdOf.clear();
    m_plot.clearOwnDataList();
}

void OlderPlotDataWindows::mapSelection(PlotDataSelection &selection) const
{
    for (PlotDataSelectionEntry &e : selection.entries)
        e.setWindow(m_newIdOf.value(e.dataWindowId, 0));
}
