#pragma once

#include "core/MacPoint.h"
#include "core/MacRect.h"
#include "files/LegacyAxisRange.h"
#include "files/LegacyAxisPositionRecord.h"
#include "files/LegacyAxisRecord.h"
#include "files/LegacyAxisV7.h"
#include "files/LegacyAxisWordsRecord.h"
#include "files/LegacyArrowRecord.h"
#include "files/LegacyBreakRecord.h"
#include "files/LegacyDataSelectionRecord.h"
#include "files/LegacyDimensionsRecord.h"
#include "files/LegacyErrorBarRecord.h"
#include "files/LegacyErrorBarV7.h"
#include "files/LegacyExportOptionsRecord.h"
#include "files/LegacyFitRecord.h"
#include "files/LegacyFrameRecord.h"
#include "files/LegacyLabelFormatRecord.h"
#include "files/LegacyLabelFormatV7.h"
#include "files/LegacyLabelRecord.h"
#include "files/LegacyLimitsRecord.h"
#include "files/LegacyLinkRecord.h"
#include "files/LegacyNumberFormatV7.h"
#include "files/LegacyOrderEntry.h"
#include "files/LegacyPieRecord.h"
#include "files/LegacyPlotFlagsRecord.h"
#include "files/LegacyPlotFlagsV7.h"
#include "files/LegacyPointList.h"
#include "files/LegacyRangeTextRecord.h"
#include "files/LegacyScaleRecord.h"
#include "files/LegacyShortLabelRecord.h"
#include "files/LegacyTextStyleRecord.h"
#include "files/LegacyTicsRecord.h"
#include "files/LegacyVariableTables.h"
#include "files/LegacyVariablesRecord.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QJsonArray>
#include <QJsonValue>
#include <QRandomGenerator>

#include <optional>
#include <QVector>

#include <cstring>
#include <functional>
#include <memory>

// The legacy plot records of src/files walked field by field in the order
// they keep their fields, the same flat value list that
// tests/files/fixtures/legacy_plot_records.py reads and writes: integers as
// numbers, doubles and floats as the hex digits of their bits, byte fields
// as hex, a counted list as its count and its entries.
class LegacyFieldWalker
{
public:
    enum Mode { Collect, Fill, Randomize, Digest };

    static LegacyFieldWalker collecting() { return LegacyFieldWalker(Collect, {}, 0); }
    // A hash of every value, for the many comparisons of the damaged-stream
    // walks.
    static LegacyFieldWalker digesting() { return LegacyFieldWalker(Digest, {}, 0); }
    quint64 digest() const { return m_digest; }
    static LegacyFieldWalker filling(const QJsonArray &values) { return LegacyFieldWalker(Fill, values, 0); }
    static LegacyFieldWalker randomizing(quint32 seed) { return LegacyFieldWalker(Randomize, {}, seed); }

    const QJsonArray &values() const { return m_values; }
    // Fill: whether every value was taken.
    bool allTaken() const { return m_at == m_values.size(); }

    void operator()(qint16 &v) { integer(v, -32768, 32767); }
    void operator()(qint8 &v) { integer(v, -128, 127); }
    void operator()(qint32 &v) { integer(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()); }
    void operator()(double &v)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &v, 8);
        bitsField(bits, 16, 0x7FF0000000000000ull);
        std::memcpy(&v, &bits, 8);
    }
    void operator()(float &v)
    {
        quint32 b32 = 0;
        std::memcpy(&b32, &v, 4);
        quint64 bits = b32;
        bitsField(bits, 8, 0x7F800000ull);
        b32 = quint32(bits);
        std::memcpy(&v, &b32, 4);
    }
    void operator()(MacPoint &p)
    {
        (*this)(p.v);
        (*this)(p.h);
    }
    void operator()(MacRect &r)
    {
        (*this)(r.top);
        (*this)(r.left);
        (*this)(r.bottom);
        (*this)(r.right);
    }
    template <class T, size_t N>
    void operator()(T (&array)[N])
    {
        for (T &v : array)
            (*this)(v);
    }
    // A byte field of at most maxBytes.
    void bytes(QByteArray &field, int maxBytes)
    {
        switch (m_mode) {
        case Collect:
            m_values.append(QString::fromLatin1(field.toHex()));
            break;
        case Fill:
            field = QByteArray::fromHex(take().toString().toLatin1());
            break;
        case Randomize:
            field.resize(int(m_random->bounded(maxBytes + 1)));
            for (char &c : field)
                c = char(m_random->bounded(256));
            break;
        case Digest:
            mix(quint64(field.size()));
            for (char c : field)
                mix(quint8(c));
            break;
        }
    }
    // A counted list of at most maxCount entries.
    template <class T, class Each>
    void list(QVector<T> &v, int maxCount, Each each)
    {
        int n = v.size();
        switch (m_mode) {
        case Collect:
            m_values.append(n);
            break;
        case Fill:
            n = take().toInt();
            break;
        case Randomize:
            n = int(m_random->bounded(maxCount + 1));
            break;
        case Digest:
            mix(quint64(n));
            break;
        }
        v.resize(n);
        for (T &e : v)
            each(e);
    }
    // An int16 that takes one of a few values when randomized.
    void choice(qint16 &v, std::initializer_list<qint16> choices)
    {
        if (m_mode == Randomize)
            v = *(choices.begin() + m_random->bounded(int(choices.size())));
        else
            (*this)(v);
    }

private:
    LegacyFieldWalker(Mode mode, const QJsonArray &values, quint32 seed)
        : m_mode(mode), m_values(values)
    {
        // Seeding the generator costs more than a digest of most records.
        if (mode == Randomize)
            m_random.emplace(seed);
    }

    QJsonValue take() { return m_at < m_values.size() ? m_values.at(m_at++) : QJsonValue(); }

    template <class T>
    void integer(T &v, qint64 lo, qint64 hi)
    {
        switch (m_mode) {
        case Collect:
            m_values.append(double(v));
            break;
        case Fill:
            v = T(take().toDouble());
            break;
        case Randomize:
            v = T(lo + qint64(m_random->generate64() % quint64(hi - lo + 1)));
            break;
        case Digest:
            mix(quint64(qint64(v)));
            break;
        }
    }
    void mix(quint64 x)
    {
        m_digest = (m_digest ^ x) * 0x100000001B3ull;
    }
    // Randomized values are finite: NaN payloads do not survive every
    // widening.
    void bitsField(quint64 &bits, int digits, quint64 exponentMask)
    {
        switch (m_mode) {
        case Collect:
            m_values.append(QStringLiteral("%1").arg(bits, digits, 16, QLatin1Char('0')));
            break;
        case Fill:
            bits = take().toString().toULongLong(nullptr, 16);
            break;
        case Randomize:
            do
                bits = digits == 16 ? m_random->generate64() : m_random->generate();
            while ((bits & exponentMask) == exponentMask);
            break;
        case Digest:
            mix(bits);
            break;
        }
    }

    Mode m_mode;
    QJsonArray m_values;
    int m_at = 0;
    std::optional<QRandomGenerator> m_random;
    quint64 m_digest = 0xCBF29CE484222325ull;
};

// ---- the records' fields in order -------------------------------------------

inline void walk(LegacyFieldWalker &w, LegacyTicsRecord &r)
{
    w(r.insideTicks), w(r.outsideTicks), w(r.grid), w(r.tickMode), w(r.count), w(r.spare);
}

inline void walk(LegacyFieldWalker &w, LegacyLabelFormatRecord &r)
{
    w(r.words);
    w.bytes(r.prefix, LegacyLabelFormatRecord::TextBytes);
    w.bytes(r.suffix, LegacyLabelFormatRecord::TextBytes);
}

inline void walk(LegacyFieldWalker &w, LegacyAxisRecord &r)
{
    walk(w, r.major);
    walk(w, r.minor);
    w(r.scaleType), w(r.reverse), w(r.limitFlags), w(r.minimum), w(r.maximum), w(r.anchor), w(r.step);
    w(r.labelPlacement), w(r.everyNth);
    walk(w, r.labelFormat);
    w(r.anchorAutomatic), w(r.axisFlags), w(r.stepUnit), w(r.reserved);
}

inline void walk(LegacyFieldWalker &w, LegacyLinkRecord &r)
{
    w(r.mode), w(r.spare), w(r.values);
}

inline void walk(LegacyFieldWalker &w, LegacyBreakRecord &r)
{
    for (auto &g : r.groups)
        w(g.on), w(g.words), w(g.values);
}

inline void walk(LegacyFieldWalker &w, LegacyAxisWordsRecord &r)
{
    for (auto &g : r.groups)
        w(g.words);
}

inline void walk(LegacyFieldWalker &w, LegacyAxisPositionRecord &r)
{
    for (auto &g : r.groups)
        w(g.mode), w(g.percent), w(g.value), w(g.offset);
}

inline void walk(LegacyFieldWalker &w, LegacyLimitsRecord &r)
{
    for (auto &g : r.groups)
        w(g.workingMinimum), w(g.workingMaximum), w(g.flags);
}

inline void walk(LegacyFieldWalker &w, LegacyExportOptionsRecord &r)
{
    w(r.word0), w(r.sizeMode), w(r.word1), w(r.frameSizeFlag), w(r.word2);
    w(r.origin), w(r.axisSize), w(r.frameSize), w(r.point3), w(r.word3), w(r.bytes);
}

inline void walk(LegacyFieldWalker &w, LegacyPieRecord &r)
{
    w(r.pieRect), w(r.sliceRects), w(r.startAngles), w(r.spanAngles), w(r.roundedShares);
    w(r.centres), w(r.startEdges), w(r.endEdges), w(r.sliceCount);
}

inline void walk(LegacyFieldWalker &w, LegacyVariableTables &r)
{
    w(r.tables);
}

inline void walk(LegacyFieldWalker &w, LegacyVariablesRecord &r)
{
    w(r.tables);
}

inline void walk(LegacyFieldWalker &w, LegacyErrorBarRecord::Half &h)
{
    w(h.values), w(h.upperType), w(h.lowerType), w(h.words);
}

inline void walk(LegacyFieldWalker &w, LegacyErrorBarRecord &r)
{
    w(r.firstOn), w(r.secondOn);
    walk(w, r.first);
    walk(w, r.second);
    w(r.lastWord), w(r.spare);
}

inline void walk(LegacyFieldWalker &w, LegacyErrorBarV7 &r)
{
    w(r.firstOn), w(r.secondOn), w(r.kinds), w(r.lastWord), w(r.sizes), w(r.columns), w(r.limitFlags);
}

inline void walk(LegacyFieldWalker &w, LegacyTextStyleRecord &r)
{
    w(r.rotation), w(r.fontNumber), w(r.styleBits), w(r.size), w(r.color), w(r.kind), w(r.textSetting), w(r.flags);
}

inline void walk(LegacyFieldWalker &w, LegacyArrowRecord &r)
{
    w(r.length), w(r.width), w(r.inset), w(r.style), w(r.spare);
}

inline void walk(LegacyFieldWalker &w, LegacyOrderEntry &r)
{
    w(r.flags), w(r.itemType), w(r.itemIndex), w(r.next), w(r.previous);
}

inline void walk(LegacyFieldWalker &w, LegacyLabelRecord &r)
{
    w(r.leadWord), w(r.textLength), w(r.runCount), w(r.rotation), w(r.alignment), w(r.kind);
    // A byte on the stream.
    qint8 variable = qint8(r.variable);
    w(variable);
    r.variable = variable;
    w(r.constant), w(r.eraseBackground), w(r.flags), w(r.position), w(r.pagePosition);
    w.bytes(r.text, 300);
    w.list(r.runs, 5, [&w](LegacyStyleRun &run) {
        w(run.start), w(run.fontNumber), w(run.styleBits), w(run.size), w(run.color);
    });
}

inline void walk(LegacyFieldWalker &w, LegacyShortLabelRecord &r)
{
    w.bytes(r.textField, LegacyShortLabelRecord::TextFieldBytes);
    w(r.position), w(r.point2), w(r.flags), w(r.rotation), w(r.alignment), w(r.fontNumber), w(r.styleBits);
    w(r.size), w(r.kind), w(r.color), w(r.variable), w(r.skipped), w(r.word), w(r.eraseBackground);
}

inline void walk(LegacyFieldWalker &w, LegacyPlotFlagsRecord &r)
{
    w(r.word), w(r.flags);
}

inline void walk(LegacyFieldWalker &w, LegacyRangeTextRecord &r)
{
    w(r.xMinimum), w(r.xMaximum), w(r.points), w(r.spareWord), w(r.angleMode);
    w.bytes(r.text, LegacyRangeTextRecord::TextBytes);
}

inline void walk(LegacyFieldWalker &w, LegacyFrameRecord &r)
{
    w(r.word1), w(r.word2), w(r.word3), w(r.word4), w(r.firstByte), w(r.secondByte), w(r.word5), w(r.word6);
    w(r.word7);
}

inline void walk(LegacyFieldWalker &w, LegacyScaleRecord &r)
{
    w(r.values);
}

inline void walk(LegacyFieldWalker &w, LegacyFitRecord &r)
{
    w.choice(r.kind, {0, 1, 2, 5, 5, 7, 10, 12, 39, -3, 300});
    w(r.orderWord), w(r.coefficients), w(r.smoothingFactor), w(r.smoothingSteps), w(r.smoothingDelta);
    w(r.words), w(r.linkWord);
    w.list(r.resultX, 6, [&w](double &x) { w(x); });
    w.list(r.resultY, 6, [&w](double &y) { w(y); });
    w(r.trailingWord), w(r.aux);
}

inline void walk(LegacyFieldWalker &w, LegacyPointList &r)
{
    w(r.maximumSize), w(r.scale);
    for (QVector<qint16> *table : {&r.x, &r.y, &r.variables, &r.sizes})
        w.list(*table, 8, [&w](qint16 &v) { w(v); });
    w.list(r.values, 40, [&w](double &v) { w(v); });
}

inline void walk(LegacyFieldWalker &w, LegacyDataSelectionRecord &r)
{
    w(r.count), w(r.windowIds), w(r.columnCounts), w(r.columns), w(r.firstRows), w(r.lastRows);
    w(r.startColumns), w(r.endColumns), w(r.rangeWords), w(r.secondWindowIds), w(r.flagWords), w(r.columnFlags);
}

inline void walk(LegacyFieldWalker &w, LegacyDimensionsRecord &r)
{
    w(r.rects), w(r.points), w(r.legendWidths), w(r.attributes), w(r.flags), w(r.ignored);
}

inline void walk(LegacyFieldWalker &w, LegacyPlotFlagsV7 &r)
{
    w(r.words), w(r.limits), w(r.lastWord);
}

inline void walk(LegacyFieldWalker &w, LegacyAxisV7 &r)
{
    w(r.ticks), w(r.words), w(r.limits), w(r.trailing);
}

inline void walk(LegacyFieldWalker &w, LegacyAxisRange &r)
{
    w(r.minimum), w(r.maximum), w(r.word);
}

inline void walk(LegacyFieldWalker &w, LegacyLabelFormatV7 &r)
{
    w(r.showThousands), w(r.showPrefix), w(r.showSuffix);
    w.bytes(r.prefix, LegacyLabelFormatV7::TextBytes);
    w.bytes(r.suffix, LegacyLabelFormatV7::TextBytes);
}

inline void walk(LegacyFieldWalker &w, LegacyNumberFormatV7 &r)
{
    w(r.notation), w(r.digits), w(r.trailingZeros);
}

// ---- one entry per record: its reader and writer by the script's form --------

struct LegacyRecordCodec
{
    QString name;
    QVector<int> writtenForms;
    // The values read from the bytes; throws as the reader does. atEnd:
    // whether the reader took every byte.
    std::function<QJsonArray(const QByteArray &bytes, int form, bool *atEnd)> read;
    // The bytes written for the values.
    std::function<QByteArray(const QJsonArray &values, int form)> write;
    // A seeded random record, its values and the bytes written for it.
    std::function<QByteArray(quint32 seed, int form, QJsonArray *values)> random;
    // Reads a cut or forged stream into a filled record and answers
    // whether the record kept its values; throws as the reader does.
    std::function<bool(QIODevice *device, int form)> readKeeps;
};

template <class Record>
QJsonArray legacyRecordValues(Record &r)
{
    LegacyFieldWalker w = LegacyFieldWalker::collecting();
    walk(w, r);
    return w.values();
}

template <class Record>
quint64 legacyRecordDigest(Record &r)
{
    LegacyFieldWalker w = LegacyFieldWalker::digesting();
    walk(w, r);
    return w.digest();
}

template <class Record, class Read, class Write>
LegacyRecordCodec legacyRecordCodec(const QString &name, QVector<int> writtenForms, Read readFn, Write writeFn)
{
    LegacyRecordCodec c;
    c.name = name;
    c.writtenForms = writtenForms;
    c.read = [readFn](const QByteArray &bytes, int form, bool *atEnd) {
        QDataStream in(bytes);
        auto r = std::make_unique<Record>();
        readFn(in, *r, form);
        if (atEnd)
            *atEnd = in.atEnd() && in.status() == QDataStream::Ok;
        return legacyRecordValues(*r);
    };
    c.write = [writeFn](const QJsonArray &values, int form) {
        auto r = std::make_unique<Record>();
        LegacyFieldWalker w = LegacyFieldWalker::filling(values);
        walk(w, *r);
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        writeFn(out, *r, form);
        return bytes;
    };
    c.random = [writeFn](quint32 seed, int form, QJsonArray *values) {
        auto r = std::make_unique<Record>();
        LegacyFieldWalker w = LegacyFieldWalker::randomizing(seed);
        walk(w, *r);
        *values = legacyRecordValues(*r);
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        writeFn(out, *r, form);
        return bytes;
    };
    // One random record to read into, made once, and its digest.
    struct Prototype
    {
        std::unique_ptr<Record> record;
        quint64 digest = 0;
    };
    auto prototype = std::make_shared<Prototype>();
    c.readKeeps = [readFn, prototype](QIODevice *device, int form) {
        if (!prototype->record) {
            prototype->record = std::make_unique<Record>();
            LegacyFieldWalker w = LegacyFieldWalker::randomizing(77);
            walk(w, *prototype->record);
            prototype->digest = legacyRecordDigest(*prototype->record);
        }
        auto r = std::make_unique<Record>(*prototype->record);
        const quint64 before = prototype->digest;
        QDataStream in(device);
        try {
            readFn(in, *r, form);
        } catch (...) {
            if (legacyRecordDigest(*r) != before)
                return false;
            throw;
        }
        return legacyRecordDigest(*r) == before;
    };
    return c;
}

inline LegacyTableForm legacyTableForm(int form)
{
    return form == 1 ? LegacyTableForm::Short : LegacyTableForm::Full;
}

// The script's record names, in its order.
inline QVector<LegacyRecordCodec> legacyRecordCodecs()
{
    const auto none = [](QDataStream &, const auto &, int) {};
    return {
        legacyRecordCodec<LegacyTicsRecord>(
            "tics", {0}, [](QDataStream &in, LegacyTicsRecord &r, int) { readLegacyTicsRecord(in, r); },
            [](QDataStream &out, const LegacyTicsRecord &r, int) { writeLegacyTicsRecord(out, r); }),
        legacyRecordCodec<LegacyLabelFormatRecord>(
            "labelformat", {0},
            [](QDataStream &in, LegacyLabelFormatRecord &r, int) { readLegacyLabelFormatRecord(in, r); },
            [](QDataStream &out, const LegacyLabelFormatRecord &r, int) { writeLegacyLabelFormatRecord(out, r); }),
        legacyRecordCodec<LegacyAxisRecord>(
            "axis", {0, 1}, [](QDataStream &in, LegacyAxisRecord &r, int) { readLegacyAxisRecord(in, r); },
            [](QDataStream &out, const LegacyAxisRecord &r, int form) {
                if (form == 1)
                    writeLegacyAxis(out, r, true);
                else
                    writeLegacyAxisRecord(out, r);
            }),
        legacyRecordCodec<LegacyLinkRecord>(
            "link", {0}, [](QDataStream &in, LegacyLinkRecord &r, int) { readLegacyLinkRecord(in, r); },
            [](QDataStream &out, const LegacyLinkRecord &r, int) { writeLegacyLinkRecord(out, r); }),
        legacyRecordCodec<LegacyBreakRecord>(
            "break", {0}, [](QDataStream &in, LegacyBreakRecord &r, int) { readLegacyBreakRecord(in, r); },
            [](QDataStream &out, const LegacyBreakRecord &r, int) { writeLegacyBreakRecord(out, r); }),
        legacyRecordCodec<LegacyAxisWordsRecord>(
            "axiswords", {0}, [](QDataStream &in, LegacyAxisWordsRecord &r, int) { readLegacyAxisWordsRecord(in, r); },
            [](QDataStream &out, const LegacyAxisWordsRecord &r, int) { writeLegacyAxisWordsRecord(out, r); }),
        legacyRecordCodec<LegacyAxisPositionRecord>(
            "axisposition", {0},
            [](QDataStream &in, LegacyAxisPositionRecord &r, int) { readLegacyAxisPositionRecord(in, r); },
            [](QDataStream &out, const LegacyAxisPositionRecord &r, int) { writeLegacyAxisPositionRecord(out, r); }),
        legacyRecordCodec<LegacyLimitsRecord>(
            "limits", {0}, [](QDataStream &in, LegacyLimitsRecord &r, int) { readLegacyLimitsRecord(in, r); },
            [](QDataStream &out, const LegacyLimitsRecord &r, int) { writeLegacyLimitsRecord(out, r); }),
        legacyRecordCodec<LegacyExportOptionsRecord>(
            "export", {},
            [](QDataStream &in, LegacyExportOptionsRecord &r, int) { readLegacyExportOptionsRecord(in, r); }, none),
        legacyRecordCodec<LegacyPieRecord>(
            "pie", {0, 1, 2}, [](QDataStream &in, LegacyPieRecord &r, int form) { readLegacyPieSettings(in, r, form); },
            [](QDataStream &out, const LegacyPieRecord &r, int form) { writeLegacyPieSettings(out, r, form); }),
        legacyRecordCodec<LegacyVariableTables>(
            "extratables", {0, 1},
            [](QDataStream &in, LegacyVariableTables &r, int form) {
                readLegacyVariableTables(in, r, legacyTableForm(form));
            },
            [](QDataStream &out, const LegacyVariableTables &r, int form) {
                writeLegacyVariableTables(out, r, legacyTableForm(form));
            }),
        legacyRecordCodec<LegacyVariablesRecord>(
            "variables", {0, 1},
            [](QDataStream &in, LegacyVariablesRecord &r, int form) {
                readLegacyVariableTable(in, r, legacyTableForm(form));
            },
            [](QDataStream &out, const LegacyVariablesRecord &r, int form) {
                writeLegacyVariableTable(out, r, legacyTableForm(form));
            }),
        legacyRecordCodec<LegacyErrorBarRecord>(
            "errorbar", {0, 1},
            [](QDataStream &in, LegacyErrorBarRecord &r, int form) {
                readLegacyErrorBarRecord(in, r, legacyTableForm(form));
            },
            [](QDataStream &out, const LegacyErrorBarRecord &r, int form) {
                writeLegacyErrorBarRecord(out, r, legacyTableForm(form));
            }),
        legacyRecordCodec<LegacyErrorBarV7>(
            "errorbarv7", {}, [](QDataStream &in, LegacyErrorBarV7 &r, int) { readLegacyErrorBarV7(in, r); }, none),
        legacyRecordCodec<LegacyTextStyleRecord>(
            "textstyle", {0}, [](QDataStream &in, LegacyTextStyleRecord &r, int) { readLegacyTextStyleRecord(in, r); },
            [](QDataStream &out, const LegacyTextStyleRecord &r, int) { writeLegacyTextStyleRecord(out, r); }),
        legacyRecordCodec<LegacyArrowRecord>(
            "arrow", {0}, [](QDataStream &in, LegacyArrowRecord &r, int) { readLegacyArrowRecord(in, r); },
            [](QDataStream &out, const LegacyArrowRecord &r, int) { writeLegacyArrowRecord(out, r); }),
        legacyRecordCodec<LegacyOrderEntry>(
            "order", {0}, [](QDataStream &in, LegacyOrderEntry &r, int) { readLegacyOrderEntry(in, r); },
            [](QDataStream &out, const LegacyOrderEntry &r, int) { writeLegacyOrderEntry(out, r); }),
        legacyRecordCodec<LegacyLabelRecord>(
            "textlabel", {0},
            [](QDataStream &in, LegacyLabelRecord &r, int form) {
                if (form == 1)
                    readLegacyTextLabelLE(in, r);
                else
                    readLegacyTextLabel(in, r);
            },
            [](QDataStream &out, const LegacyLabelRecord &r, int) { writeLegacyTextLabel(out, r); }),
        legacyRecordCodec<LegacyShortLabelRecord>(
            "shortlabel", {},
            [](QDataStream &in, LegacyShortLabelRecord &r, int form) {
                if (form == 1)
                    readLegacyShortLabelV7(in, r);
                else
                    readLegacyShortLabelRecord(in, r);
            },
            none),
        legacyRecordCodec<LegacyPlotFlagsRecord>(
            "plotflags", {0}, [](QDataStream &in, LegacyPlotFlagsRecord &r, int) { readLegacyPlotFlagsRecord(in, r); },
            [](QDataStream &out, const LegacyPlotFlagsRecord &r, int) { writeLegacyPlotFlagsRecord(out, r); }),
        legacyRecordCodec<LegacyRangeTextRecord>(
            "rangetext", {0}, [](QDataStream &in, LegacyRangeTextRecord &r, int) { readLegacyRangeTextRecord(in, r); },
            [](QDataStream &out, const LegacyRangeTextRecord &r, int) { writeLegacyRangeTextRecord(out, r); }),
        legacyRecordCodec<LegacyFrameRecord>(
            "frame", {0}, [](QDataStream &in, LegacyFrameRecord &r, int) { readLegacyFrameRecord(in, r); },
            [](QDataStream &out, const LegacyFrameRecord &r, int) { writeLegacyFrameRecord(out, r); }),
        legacyRecordCodec<LegacyScaleRecord>(
            "scale", {0},
            [](QDataStream &in, LegacyScaleRecord &r, int form) { readLegacyScaleRecord(in, r, legacyTableForm(form)); },
            [](QDataStream &out, const LegacyScaleRecord &r, int) { writeLegacyScaleRecord(out, r); }),
        legacyRecordCodec<LegacyFitRecord>(
            "fit", {0},
            [](QDataStream &in, LegacyFitRecord &r, int form) {
                if (form >= 3)
                    readLegacyFitV7(in, r, form == 4);
                else
                    readLegacyFit(in, r, form);
            },
            [](QDataStream &out, const LegacyFitRecord &r, int) { writeLegacyFitRecord(out, r); }),
        legacyRecordCodec<LegacyPointList>(
            "pointlist", {}, [](QDataStream &in, LegacyPointList &r, int) { readLegacyPointList(in, r); }, none),
        legacyRecordCodec<LegacyDataSelectionRecord>(
            "selection", {0, 1, 2},
            [](QDataStream &in, LegacyDataSelectionRecord &r, int form) { readLegacyDataSelection(in, r, form); },
            [](QDataStream &out, const LegacyDataSelectionRecord &r, int form) {
                writeLegacyDataSelection(out, r, form);
            }),
        legacyRecordCodec<LegacyDimensionsRecord>(
            "dimensions", {},
            [](QDataStream &in, LegacyDimensionsRecord &r, int form) { readLegacyDimensionsRecord(in, r, form); },
            none),
        legacyRecordCodec<LegacyPlotFlagsV7>(
            "plotflagsv7", {}, [](QDataStream &in, LegacyPlotFlagsV7 &r, int) { readLegacyPlotFlagsV7(in, r); }, none),
        legacyRecordCodec<LegacyAxisV7>(
            "axisv7", {}, [](QDataStream &in, LegacyAxisV7 &r, int) { readLegacyAxisV7(in, r); }, none),
        legacyRecordCodec<LegacyAxisRange>(
            "axisrange", {}, [](QDataStream &in, LegacyAxisRange &r, int) { readLegacyAxisRange(in, r); }, none),
        legacyRecordCodec<LegacyLabelFormatV7>(
            "labelformatv7", {}, [](QDataStream &in, LegacyLabelFormatV7 &r, int) { readLegacyLabelFormatV7(in, r); },
            none),
        legacyRecordCodec<LegacyNumberFormatV7>(
            "numberformatv7", {},
            [](QDataStream &in, LegacyNumberFormatV7 &r, int) { readLegacyNumberFormatV7(in, r); }, none),
    };
}
