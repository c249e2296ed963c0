#include "commands/PrefValues.h"

#include "app/ZPApplication.h"
#include "core/RecordTags.h"
#include "core/TextCodecList.h"
#include "datawindow/ColumnFormat.h"

#include <QDataStream>
#include <QFont>

namespace {

// The font and font-independent defaults of this moment: the
// application's fonts when there is an application.
DataWindowDefaults freshDataWindowDefaults()
{
    const ZPApplication *app = ZPApplication::instance();
    return app ? DataWindowDefaults(app->appFonts) : DataWindowDefaults();
}

AppSettings freshAppSettings()
{
    const ZPApplication *app = ZPApplication::instance();
    return app ? AppSettings(app->appFonts[0].family()) : AppSettings();
}

ColumnDisplayFormat formatFromDefaults(const DataWindowDefaults &d)
{
    ColumnDisplayFormat f;
    f.setAllDefined(true);
    f.changeMask = 0;
    f.family = d.dataFont.family();
    f.pointSize = d.dataFont.pointSize();
    f.textColor = d.textColor;
    f.backgroundColor = d.backgroundColor;
    f.bold = d.dataFont.weight() > 57;
    f.italic = d.dataFont.style() != QFont::StyleNormal;
    f.underline = d.dataFont.underline();
    f.width = d.columnWidth;
    f.alignLeft = d.alignment == 0;
    f.alignCenter = d.alignment == 2;
    f.alignRight = d.alignment == 1;
    f.formatIndex = ColumnDisplayFormat::formatIndexFor(d.numberFormat.notation);
    f.dateIndex = d.numberFormat.dateFormat;
    f.timeIndex = d.numberFormat.timeFormat;
    f.digits = d.numberFormat.digits;
    f.typeIndex = ColumnDisplayFormat::typeIndexFor(d.columnType, d.numberFormat.usesTimeFormat());
    f.decimalFormatsApply = f.typeIndex == ColumnDisplayFormat::FloatIndex
                            || f.typeIndex == ColumnDisplayFormat::DoubleIndex;
    f.showThousands = d.numberFormat.showsThousands();
    f.showTrailingZeros = d.numberFormat.keepsTrailingZeros();
    return f;
}

// The column type of a type-list entry as the preferences give it: an
// entry outside the list is a Float column.
int columnTypeForPreference(int typeIndex)
{
    switch (typeIndex) {
    case 1: return 3;
    case 2: return 4;
    case 3:
    case 4: return 2;
    case 5: return 1;
    default: return 0;
    }
}

int notationForPreference(int formatIndex)
{
    switch (formatIndex) {
    case 0: return NumberFormat::General;
    case 1: return NumberFormat::Fixed;
    case 3: return NumberFormat::Engineering;
    default: return NumberFormat::Scientific;
    }
}

template <typename T>
void clampField(T &value, int low, int high)
{
    value = T(qBound(low, int(value), high));
}

} // namespace

PrefValues::PrefValues()
{
    setPageDefaults(0);
    setPageDefaults(1);
    setPageDefaults(2);
}

void PrefValues::setPageDefaults(int page)
{
    switch (page) {
    case 0: {
        const DataWindowDefaults d = freshDataWindowDefaults();
        const TextSyntaxChars syntax;
        const AppSettings settings = freshAppSettings();
        dateOrder = d.dateChoice;
        decimalSeparator = d.spareValue;
        showDataWindowToolbar = d.showToolStrip;
        showColumnNumbers = d.showColumnNumbers;
        promoteTwoDigitDates = syntax.twoDigitYears;
        localeAwareSorting = syntax.localeAwareSorting;
        defaultOpenFileTypeAll = false;
        showRowNumbers = settings.showEditorRowNumbers;
        editorFontFamily = settings.editorFontFamily;
        editorFontSize = settings.editorFontSize;
        autoHideOldPlots = false;
        autoDisposePlots = false;
        showPlotPaperBoundary = true;
        limitPlotSizeToPaperBoundary = false;
        showPlotRulers = false;
        showPlotGrid = false;
        break;
    }
    case 1: {
        const AppFolders folders;
        defaultFolder = folders.startFolder;
        documentsFolder = folders.defaultFolder;
        const ZPApplication *app = ZPApplication::instance();
        const TextCodecList *codecs = app ? app->textCodecs : nullptr;
        inputEncodingIndex = codecs ? codecs->systemIndex() : 0;
        outputEncodingIndex = codecs ? codecs->defaultIndex() : 0;
        dataSaveChoice = folders.exitSaveChoices[0];
        plotSaveChoice = folders.exitSaveChoices[1];
        layoutSaveChoice = folders.exitSaveChoices[2];
        macrosSaveChoice = folders.exitSaveChoices[3];
        scriptSaveChoice = folders.exitSaveChoices[4];
        styleSaveChoice = folders.exitSaveChoices[5];
        break;
    }
    case 2: {
        const DataWindowDefaults d = freshDataWindowDefaults();
        columnFormat = formatFromDefaults(d);
        rowHeight = d.rowHeight;
        columnTitleFontFamily = d.columnTitleFont.family();
        break;
    }
    default:
        break;
    }
}

void PrefValues::gather()
{
    const ZPApplication *app = ZPApplication::instance();
    if (!app)
        return;
    const DataWindowDefaults &d = app->dataWindowDefaults;
    dateOrder = d.dateChoice;
    // The data-window defaults keep the decimal-separator choice in their
    // spare value.
    decimalSeparator = d.spareValue;
    showDataWindowToolbar = d.showToolStrip;
    showColumnNumbers = d.showColumnNumbers;
    promoteTwoDigitDates = app->textSyntaxChars.twoDigitYears;
    localeAwareSorting = app->textSyntaxChars.localeAwareSorting;
    autoHideOldPlots = app->autoHideOldPlots;
    autoDisposePlots = !app->askBeforeDisposingPlots;
    showPlotPaperBoundary = app->showPaperBoundary;
    limitPlotSizeToPaperBoundary = app->limitPlotSizeToPaper;
    // The Open dialog starts with "All Documents" when this is on.
    defaultOpenFileTypeAll = app->appFolders.openWithAllDocuments;
    showPlotRulers = app->showPlotRulers;
    showPlotGrid = app->showPlotGrid;
    showRowNumbers = app->appSettings.showEditorRowNumbers;
    editorFontFamily = app->appSettings.editorFontFamily;
    editorFontSize = app->appSettings.editorFontSize;

    defaultFolder = app->appFolders.startFolder;
    documentsFolder = app->appFolders.defaultFolder;
    inputEncodingIndex = app->textImportFormat.defaultImportEncoding;
    outputEncodingIndex = app->textImportFormat.exportEncoding;
    const qint16 *choices = app->appFolders.exitSaveChoices;
    dataSaveChoice = choices[0];
    plotSaveChoice = choices[1];
    layoutSaveChoice = choices[2];
    macrosSaveChoice = choices[3];
    scriptSaveChoice = choices[4];
    styleSaveChoice = choices[5];

    columnFormat = formatFromDefaults(d);
    rowHeight = d.rowHeight;
    columnTitleFontFamily = d.columnTitleFont.family();
}

void PrefValues::apply() const
{
    ZPApplication *app = ZPApplication::instance();
    if (!app)
        return;
    DataWindowDefaults &d = app->dataWindowDefaults;
    AppSettings &settings = app->appSettings;
    bool editorsChanged = false;
    bool paperChanged = false;
    bool titleFontChanged = false;

    d.dateChoice = dateOrder;
    d.spareValue = decimalSeparator;
    d.showToolStrip = showDataWindowToolbar;
    d.showColumnNumbers = showColumnNumbers;

    if (showRowNumbers != settings.showEditorRowNumbers) {
        settings.showEditorRowNumbers = showRowNumbers;
        editorsChanged = true;
    }

    app->textSyntaxChars.twoDigitYears = promoteTwoDigitDates;
    app->textSyntaxChars.localeAwareSorting = localeAwareSorting;
    app->appFolders.openWithAllDocuments = defaultOpenFileTypeAll;

    app->autoHideOldPlots = autoHideOldPlots;
    app->askBeforeDisposingPlots = !autoDisposePlots;

    if (showPlotPaperBoundary != app->showPaperBoundary) {
        paperChanged = true;
        app->setShowPaperBoundary(showPlotPaperBoundary);
    }
    if (limitPlotSizeToPaperBoundary != app->limitPlotSizeToPaper)
        app->setLimitPlotSizeToPaper(limitPlotSizeToPaperBoundary);

    app->showPlotGrid = showPlotGrid;
    app->showPlotRulers = showPlotRulers;

    if (editorFontFamily != settings.editorFontFamily || editorFontSize != settings.editorFontSize) {
        settings.editorFontFamily = editorFontFamily;
        settings.editorFontSize = editorFontSize;
        editorsChanged = true;
    }

    app->appFolders.setStartFolder(defaultFolder);

    const qint16 choices[6] = {dataSaveChoice,   plotSaveChoice,   layoutSaveChoice,
                               macrosSaveChoice, scriptSaveChoice, styleSaveChoice};
    for (int i = 0; i < 6; ++i)
        app->appFolders.exitSaveChoices[i] = choices[i];

    app->textImportFormat.defaultImportEncoding = inputEncodingIndex;
    app->textImportFormat.exportEncoding = outputEncodingIndex;
    if (app->textCodecs && app->textCodecs->currentIndex() != inputEncodingIndex)
        app->textCodecs->setCurrentIndex(inputEncodingIndex);

    if (rowHeight != d.rowHeight) {
        d.rowHeight = qint16(rowHeight);
        app->applyDefaultRowHeight(rowHeight);
    }
    if (columnFormat.width != d.columnWidth) {
        d.columnWidth = qint16(columnFormat.width);
        app->applyDefaultColumnWidth(columnFormat.width);
    }

    if (d.columnTitleFont.family() != columnTitleFontFamily) {
        d.columnTitleFont.setFamily(columnTitleFontFamily);
        titleFontChanged = true;
    }

    const int weight = columnFormat.bold ? QFont::Bold : QFont::Normal;
    const QFont &old = d.dataFont;
    // A font equal in what the record holds stays as it is, so that an
    // unedited record changes nothing.
    if (old.family() != columnFormat.family || old.pointSize() != columnFormat.pointSize
        || old.weight() != weight || old.italic() != columnFormat.italic
        || old.underline() != columnFormat.underline) {
        QFont font(columnFormat.family, columnFormat.pointSize, weight, columnFormat.italic);
        font.setUnderline(columnFormat.underline);
        d.dataFont = font;
    }

    d.textColor = columnFormat.textColor;
    d.backgroundColor = columnFormat.backgroundColor;
    d.alignment = columnFormat.alignLeft ? 0 : columnFormat.alignCenter ? 2 : 1;

    d.columnType = columnTypeForPreference(columnFormat.typeIndex);
    if (columnFormat.typeIndex == ColumnDisplayFormat::TimeIndex)
        d.numberFormat.setFlags(NumberFormat::UseTimeFormat);
    else
        d.numberFormat.clearFlags(NumberFormat::UseTimeFormat);

    d.numberFormat.setNotation(notationForPreference(columnFormat.formatIndex));
    d.numberFormat.setDateFormat(columnFormat.dateIndex);
    d.numberFormat.setTimeFormat(columnFormat.timeIndex);
    d.numberFormat.setDigits(columnFormat.digits);
    if (columnFormat.showThousands)
        d.numberFormat.setFlags(NumberFormat::Thousands);
    else
        d.numberFormat.clearFlags(NumberFormat::Thousands);
    if (columnFormat.showTrailingZeros)
        d.numberFormat.setFlags(NumberFormat::TrailingZeros);
    else
        d.numberFormat.clearFlags(NumberFormat::TrailingZeros);

    d.updateDateFormat();

    const bool separatorChanged = app->textSyntaxChars.setDecimalSeparatorMode(decimalSeparator);

    // It shows the current column's format, which may follow the defaults.
    if (ColumnFormat *columnFormatWindow = app->columnFormatWindow())
        columnFormatWindow->doUpdateAllControls();
    if (titleFontChanged || separatorChanged)
        app->repaintDataWindows();
    if (paperChanged)
        emit app->sendPlotUpdate();
    if (editorsChanged)
        app->applyEditorSettings();
}

void PrefValues::clampToDialogRanges()
{
    clampField(dateOrder, 0, 2);
    clampField(decimalSeparator, 0, 2);
    editorFontSize = qBound(1, editorFontSize, 999);
    for (qint16 *choice : {&dataSaveChoice, &plotSaveChoice, &layoutSaveChoice, &macrosSaveChoice,
                           &scriptSaveChoice, &styleSaveChoice})
        clampField(*choice, 0, 2);
    columnFormat.pointSize = qBound(1, columnFormat.pointSize, 999);
    columnFormat.width = qBound(10, columnFormat.width, 2000);
    columnFormat.typeIndex = qBound(0, columnFormat.typeIndex, ColumnDisplayFormat::TypeIndexCount - 1);
    columnFormat.formatIndex = qBound(0, columnFormat.formatIndex, ColumnDisplayFormat::FormatIndexCount - 1);
    rowHeight = qBound(10, rowHeight, 500);
}

QDataStream &PrefValues::read(QDataStream &in)
{
    const qint16 version = readRecordHeader(in, RecordTags::PrefValues);
    in >> dateOrder >> decimalSeparator >> showDataWindowToolbar >> showColumnNumbers >> promoteTwoDigitDates
       >> autoHideOldPlots >> autoDisposePlots >> showPlotPaperBoundary >> defaultOpenFileTypeAll
       >> localeAwareSorting >> showPlotRulers >> showPlotGrid;
    if (version >= 2)
        in >> editorFontFamily >> editorFontSize;
    if (version >= 3)
        in >> limitPlotSizeToPaperBoundary >> showRowNumbers;
    in >> defaultFolder >> documentsFolder >> inputEncodingIndex >> outputEncodingIndex >> dataSaveChoice
       >> plotSaveChoice >> layoutSaveChoice >> macrosSaveChoice >> scriptSaveChoice >> styleSaveChoice;
    in >> columnFormat;
    in >> rowHeight >> columnTitleFontFamily;
    clampToDialogRanges();
    return in;
}

QDataStream &operator<<(QDataStream &out, const PrefValues &v)
{
    writeRecordHeader(out, RecordTags::PrefValues);
    out << v.dateOrder << v.decimalSeparator << v.showDataWindowToolbar << v.showColumnNumbers
        << v.promoteTwoDigitDates << v.autoHideOldPlots << v.autoDisposePlots << v.showPlotPaperBoundary
        << v.defaultOpenFileTypeAll << v.localeAwareSorting << v.showPlotRulers << v.showPlotGrid
        << v.editorFontFamily << v.editorFontSize << v.limitPlotSizeToPaperBoundary << v.showRowNumbers
        << v.defaultFolder << v.documentsFolder << v.inputEncodingIndex << v.outputEncodingIndex
        << v.dataSaveChoice << v.plotSaveChoice << v.layoutSaveChoice << v.macrosSaveChoice
        << v.scriptSaveChoice << v.styleSaveChoice << v.columnFormat << v.rowHeight << v.columnTitleFontFamily;
    return out;
}

bool PrefValues::operator==(const PrefValues &o) const
{
    return dateOrder == o.dateOrder && decimalSeparator == o.decimalSeparator
           && showDataWindowToolbar == o.showDataWindowToolbar && showColumnNumbers == o.showColumnNumbers
           && promoteTwoDigitDates == o.promoteTwoDigitDates && autoHideOldPlots == o.autoHideOldPlots
           && autoDisposePlots == o.autoDisposePlots && showPlotPaperBoundary == o.showPlotPaperBoundary
           && limitPlotSizeToPaperBoundary == o.limitPlotSizeToPaperBoundary
           && defaultOpenFileTypeAll == o.defaultOpenFileTypeAll && localeAwareSorting == o.localeAwareSorting
           && showPlotRulers == o.showPlotRulers && showPlotGrid == o.showPlotGrid
           && showRowNumbers == o.showRowNumbers && editorFontFamily == o.editorFontFamily
           && editorFontSize == o.editorFontSize && defaultFolder == o.defaultFolder
           && documentsFolder == o.documentsFolder && inputEncodingIndex == o.inputEncodingIndex
           && outputEncodingIndex == o.outputEncodingIndex && dataSaveChoice == o.dataSaveChoice
           && plotSaveChoice == o.plotSaveChoice && layoutSaveChoice == o.layoutSaveChoice
           && macrosSaveChoice == o.macrosSaveChoice && scriptSaveChoice == o.scriptSaveChoice
           && styleSaveChoice == o.styleSaveChoice && columnFormat.sameValues(o.columnFormat)
           && rowHeight == o.rowHeight && columnTitleFontFamily == o.columnTitleFontFamily;
}
