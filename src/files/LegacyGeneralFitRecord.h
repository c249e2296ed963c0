#pragma once

#include "fit/GeneralFit.h"

#include <QByteArray>
#include <QVector>

class QDataStream;

// One general fit of the older big-endian layout: 2608 bytes in version 2,
// 2570 in version 1, which has no reserved word, name or flags. Texts are
// zero-terminated fields in the application text encoding. The version
// travels with the record.
struct LegacyGeneralFitRecord
{
    static constexpr int NameBytes = 32;
    static constexpr int TextBytes = 256;
    static constexpr int PartialsTailBytes = 2;
    static constexpr int Version2Bytes = 2608;
    static constexpr int Version1Bytes = 2570;
    static constexpr qint16 UsePartialsFlag = 1;
    static constexpr qint16 WeightDataFlag = 256;

    // reserved 0, "Untitled Fit", the given flags, no parameters, empty
    // texts, allowable error 0.1.
    explicit LegacyGeneralFitRecord(int version = 2, qint16 flags = 0);

    // The fit's texts cut to their fields, its flags and parameters.
    static LegacyGeneralFitRecord fromGeneralFit(const GeneralFit &fit, int version);
    // The fit of today's library; texts decoded up to their first zero.
    GeneralFit toGeneralFit() const;

    int version;
    qint32 reserved = 0;
    QByteArray name;   // NameBytes
    qint16 flags = 0;
    qint16 parameterCount = 0;
    qint16 parameterMask = 0;
    QByteArray equation;          // TextBytes
    QVector<QByteArray> partials; // GeneralFit::PartialCount x TextBytes
    float allowableError = float(GeneralFit::DefaultAllowableError);
};

// The record's version decides whether reserved, name and flags are there.
// A short stream throws ZPException(8, 16) and leaves the record alone.
QDataStream &readLegacyGeneralFitRecord(QDataStream &in, LegacyGeneralFitRecord &record);
QDataStream &writeLegacyGeneralFitRecord(QDataStream &out, const LegacyGeneralFitRecord &record);
