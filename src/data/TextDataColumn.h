#pragma once

#include "data/AbstractDataColumn.h"

#include <QString>
#include <QVector>

// A column of texts (type 1). It has no numbers of its own: its value of a
// row is the 1-based row number, so value and minMax give row positions.
class TextDataColumn : public AbstractDataColumn
{
public:
    // Widths of the fixed text fields of raw blocks: documents before
    // version 10 used the narrow one.
    static constexpr int rawFieldWidth = 51;
    static constexpr int oldRawFieldWidth = 21;
    static constexpr int firstWideFieldVersion = 10;

    explicit TextDataColumn(const ColumnInfo &info = ColumnInfo(), int rows = 0);
    TextDataColumn(const TextDataColumn &) = default;
    ~TextDataColumn() override;

    const QVector<QString> &valueVector() const { return m_values; }

    DataColumnPtr clone() const override;
    DataColumnPtr copyRange(int start, int count) const override;
    int rowCount() const override { return qMin(m_status.size(), m_values.size()); }
    bool resize(int n) override;
    double value(int row) const override { return double(row) + 1; }
    void setValue(int, double) override {}
    void setValueRaw(int, double) override {}
    QString text(int row) const override { return m_values.at(row); }
    void setText(int row, const QString &text) override { m_values[row] = text; }
    void clearCell(int row) override { m_values[row] = QString(); }
    const void *constData() const override { return m_values.constData(); }
    void *data() override { return m_values.data(); }
    int compare(int rowA, int rowB) const override;
    void minMax(int start, int count, double &min, double &max, bool absolute) const override;
    bool copyFrom(const DataColumnPtr &source, int row) override;
    bool takeCells(AbstractDataColumn &source) override;
    void clearRows(int first, int last) override;
    void moveRows(int first, int last, int distance, bool up) override;
    void write(QDataStream &out, int start, int count, int unused) const override;
    void writeAll(QDataStream &out, int unused) const override { write(out, 0, -1, unused); }
    void read(QDataStream &in, int count) override;
    void writeRawAll(QDataStream &out) const override { writeRaw(out, 0, -1); }
    void writeRaw(QDataStream &out, int start, int count) const override;
    void readRaw(QDataStream &in, int count, int version) override;

private:
    QVector<QString> m_values;
};
