#pragma once

#include "core/BinSettings.h"
#include "core/StreamFormatInfo.h"

#include <QString>

// Remembered dialog values and editor options of the running program; the
// preferences file carries them from one run to the next.
struct AppSettings
{
    // The editor font family is that of the general application font.
    AppSettings();
    explicit AppSettings(const QString &editorFontFamily);

    qint32 rowsToAdd = 1;
    qint32 columnsToAdd = 1;
    qint32 goToRow = 0;
    qint32 goToColumn = 0;
    bool overwriteMode = false;   // false: insert
    bool dataWindowFlag = true;
    // Create Series
    double seriesInitialValue = 1.0;
    double seriesIncrement = 1.0;
    double seriesMultiplier = 1.0;
    double seriesFinalValue = 10.0;
    qint16 seriesUseFinalValue = 0;
    bool optionFlags[4] = {true, true, true, true};
    qint32 spareValue = 0;
    bool storedFlags[3] = {true, true, true};
    qint64 furtherValue64 = 0;
    // The Bin Data dialog's choices.
    BinSettings binSettings;
    bool furtherFlag = false;
    // Find commands of editors and data windows
    QString findText;
    bool findCaseSensitive = true;
    bool findWholeWords = true;
    bool findBackward = false;
    bool findWrap = true;
    bool textImportOptions[4] = {true, false, false, false};
    bool editorFlag = true;
    bool showEditorRowNumbers = true;
    qint32 customFontSize = 36;
    qint32 customMarkerSize = 5;
    qint32 customMarkerCount = 25;
    // The marker choice the older plot documents (versions 12 to 20) carry
    // and set; not kept in the preferences file.
    qint16 showMarkersSetting = 0;
    QString editorFontFamily;      // the family of the general application font
    qint32 editorFontSize = 10;
    StreamFormatInfo streamFormats;
    // The "Data Only" option of the Macro Results dialog.
    bool macroResultsDataOnly = false;

    // The two resets of the preferences: the four option flags back to true,
    // and the Bin Data choices and the further flag back to 0.
    void resetOptionFlags();
    void resetFurtherValues();
};

// The Create Series part back to its defaults: 1, 1, 1, 10 and no final value.
void initFillSeriesDefaults(AppSettings &settings);
