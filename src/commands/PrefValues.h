#pragma once

#include "data/ColumnDisplayFormat.h"

#include <QString>

class QDataStream;

// The settings that the Preferences dialog edits, as one short-lived value:
// built with the built-in defaults, filled from the live settings (gather)
// or from a stream (read), edited, and given back to the application
// (apply). It holds no pointer into the application.
class PrefValues
{
public:
    // The built-in defaults of all three pages.
    PrefValues();
    PrefValues(const PrefValues &) = default;
    PrefValues &operator=(const PrefValues &) = default;
    virtual ~PrefValues() = default;

    // Pages: 0 General, 1 File Settings, 2 the column defaults; any other
    // number changes nothing.
    void setPageDefaults(int page);
    // Every field from the live setting it stands for.
    void gather();
    // Every field into its live setting, then the open windows are brought
    // up to date; what did not change is left untouched.
    void apply() const;

    // Reads the record of versions 1 to 3 over the fields; the fields a
    // version lacks keep their values. A wrong tag or version throws
    // ZPException(9, 14) or (10, 15) before anything changes. The values
    // are then held to the ranges the dialog allows.
    QDataStream &read(QDataStream &in);
    // Holds sizes and choices to the ranges of the dialog's controls, so a
    // damaged file cannot give windows a zero row height or a huge font.
    void clampToDialogRanges();

    bool operator==(const PrefValues &o) const;
    bool operator!=(const PrefValues &o) const { return !(*this == o); }

    // Page 0
    qint16 dateOrder = 0;          // 0 "m/d/y", 1 "d-m-y", 2 "y/m/d"
    qint16 decimalSeparator = 0;   // 0 "System Default", 1 "Period", 2 "Comma"
    bool showDataWindowToolbar = true;
    bool showColumnNumbers = false;
    bool promoteTwoDigitDates = true;
    bool autoHideOldPlots = false;
    bool autoDisposePlots = false;
    bool showPlotPaperBoundary = true;
    bool limitPlotSizeToPaperBoundary = false;
    bool defaultOpenFileTypeAll = false;
    bool localeAwareSorting = true;
    bool showPlotRulers = false;
    bool showPlotGrid = false;
    bool showRowNumbers = true;
    QString editorFontFamily;
    qint32 editorFontSize = 10;
    // Page 1
    QString defaultFolder;
    QString documentsFolder;
    qint32 inputEncodingIndex = 0;
    qint32 outputEncodingIndex = 0;
    // 0 "Always", 1 "Prompt", 2 "Never"
    qint16 dataSaveChoice = 1;
    qint16 plotSaveChoice = 1;
    qint16 layoutSaveChoice = 1;
    qint16 macrosSaveChoice = 1;
    qint16 scriptSaveChoice = 1;
    qint16 styleSaveChoice = 1;
    // Page 2
    ColumnDisplayFormat columnFormat;
    qint32 rowHeight = 20;
    QString columnTitleFontFamily;
};

// The record in version 3.
QDataStream &operator<<(QDataStream &out, const PrefValues &values);
inline QDataStream &operator>>(QDataStream &in, PrefValues &values)
{
    return values.read(in);
}
