#pragma once

#include "binning/BinFields.h"
#include "binning/BinResults.h"
#include "core/BinSettings.h"
#include "data/AbstractDataColumn.h"
#include "data/DataTableCellRange.h"

#include <QString>
#include <QStringList>
#include <QVector>

class Worksheet;

// Sorts the values of a block of a worksheet's columns into equal-width
// bins over one common range, and writes the counts as the texts the Bin
// Data dialog shows and copies. Needs no widget.
//
// gather() fixes the block, its columns and the data range once; every
// compute() then chooses the range and the count from the fields
// (BinRange::choose) and counts every column again. A value v is counted
// in a bin when minimum <= v < maximum, else it is outside; masked and
// empty cells are neither. Text columns are carried with zero counts.
class DataBinning
{
public:
    // The cell range is the sheet's selection, the whole sheet for a
    // single cell, cut to its first and last rows that hold a value in any
    // of its columns; then the data range is scanned.
    void gather(const Worksheet &sheet);

    // The smallest and largest valid value of the numeric columns and the
    // most valid values one column holds; 0.05 and 0.95 when no column
    // has a number.
    void scanDataRange();

    // The fields of the next compute().
    void setFields(const BinFields &fields) { m_fields = fields; }
    const BinFields &fields() const { return m_fields; }

    // Chooses the range and the count, counts every column and places the
    // samples.
    void compute();

    // The codes of the sample position, the export format and the y units.
    const BinSettings &codes() const { return m_codes; }
    void setCodes(const BinSettings &codes) { m_codes = codes; }
    // Places the samples again; the counts stay. A code other than the
    // three places them as the left edge does.
    void setSamplePosition(qint32 code);
    void setExportFormat(qint32 code) { m_codes.exportFormat = code; }
    void setYUnits(qint32 code) { m_codes.yUnits = code; }
    void computeSamplePositions();

    // A count in the y units: the count itself, or its percent of the
    // column's total inside the range in fixed notation with 4 decimals,
    // followed by the suffix.
    QString binValueText(qint32 count, int column, const QString &suffix) const;
    // The columns of the export format as tab-separated lines ended by
    // line feeds (the last one too); text columns are left out.
    QString exportText() const;
    // A position as the table's row labels and the exports write it.
    static QString positionText(double x);

    const DataTableCellRange &cellRange() const { return m_range; }
    int columnCount() const { return m_names.size(); }
    const QStringList &columnNames() const { return m_names; }
    const QVector<bool> &textFlags() const { return m_text; }
    bool isTextColumn(int column) const { return m_text.value(column, false); }
    double dataMinimum() const { return m_dataMinimum; }
    double dataMaximum() const { return m_dataMaximum; }
    int valueCount() const { return m_valueCount; }

    // 0 before the first compute().
    int binCount() const { return m_count; }
    double rangeMinimum() const { return m_minimum; }
    double rangeMaximum() const { return m_maximum; }
    // Where the samples start and how far apart they are.
    double sampleStart() const;
    double binWidth() const;
    const BinResults &results() const { return m_results; }

private:
    void countColumn(int index);

    DataTableCellRange m_range;
    QStringList m_names;
    QVector<bool> m_text;
    QVector<DataColumnPtr> m_columns;
    double m_dataMinimum = BinFields::NoMinimum;
    double m_dataMaximum = BinFields::NoMaximum;
    int m_valueCount = 0;

    BinFields m_fields;
    BinSettings m_codes;
    int m_count = 0;
    double m_minimum = BinFields::NoMinimum;
    double m_maximum = BinFields::NoMaximum;
    BinResults m_results;
    // The counts are those of the range they were made for: a Recalculate
    // that chooses the same range again leaves them as they are.
    bool m_countsCurrent = false;
};
