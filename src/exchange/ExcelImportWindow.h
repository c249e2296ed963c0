#pragma once

#include "data/MemoryErrorWatch.h"
#include "datawindow/DataWindowRecordingOff.h"

#include <QPointer>
#include <QString>

#include <optional>


// The data window of one workbook sheet while a reader fills it: made
// hidden through the shell (2 columns, 100 rows), marked modified, with
// undo recording off so that growth and type changes apply at once. The
// reader names it, grows it to the sheet's used range and stores its
// cells; complete() turns recording back on, announces every title and
// cell to the grid and shows the window. A window left incomplete (the
// reader failed) is closed without a question when this goes.
//
// A window handed in (a new window its caller owns, or the front window a
// worksheet is merged into) only grows here: it is never closed or
// completed, and the rows made ahead go when this does.
class ExcelImportWindow
{
public:
    // window() is null when the shell made none (at the window limit, after
    // ErrorStrings 2).
    ExcelImportWindow();
    explicit ExcelImportWindow(DataWindow *handed);
    ~ExcelImportWindow();
    ExcelImportWindow(const ExcelImportWindow &) = delete;
    ExcelImportWindow &operator=(const ExcelImportWindow &) = delete;

    DataWindow *window() const { return m_window; }

    // An empty name gives the default window name.
    void setName(const QString &name);
    // At least rows rows and columns columns; the window reports what its
    // limits cut (ErrorStrings 1 and 0) and keeps what fits.
    void growTo(int rows, int columns);
    // As growTo, for a cell past the window's end: the rows are made half
    // again ahead, so that a sheet without a size, met a row at a time,
    // does not copy every column on each step. rowCount() and complete()
    // keep the window's count what growTo would have made it. When rows
    // must be made, at least reserve rows are (a sheet's known size, so
    // that it grows once).
    void growAheadTo(int rows, int columns, int reserve = 0);
    // The rows the window has for the reader (spare rows not counted).
    int rowCount() const;
    // Whether the sheet stopped for memory: a growth beyond what the
    // machine can give (refused with its message before anything grew), or
    // a column that could not be made or grown. Growth then does nothing,
    // the reader stops, and complete() leaves an own window incomplete, so
    // that it closes: no part of the sheet is shown as if it were whole.
    bool stopped() const;
    void complete();

    static constexpr int InitialColumns = 2;
    static constexpr int InitialRows = 100;

private:
    void dropSpareRows();
    bool refusesGrowth(int rows, int columns);

    QPointer<DataWindow> m_window;
    bool m_completed = false;
    bool m_handed = false;
    // Rows made ahead by growAheadTo, past those growTo would have made.
    int m_spareRows = 0;
    // From the making of an own window until it is completed.
    std::optional<DataWindowRecordingOff> m_recordingOff;
    std::optional<MemoryErrorWatch> m_memory;
    bool m_refused = false;
};
