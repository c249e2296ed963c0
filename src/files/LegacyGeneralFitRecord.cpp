/*
 * Converts a general fit to and from the older fixed-width record and streams that record. The
 * version decides which fields are on the stream and is not itself stored there, so the caller
 * sets it in the record before reading. Texts stay encoded bytes in the record; the conversions
 * from and to GeneralFit encode and decode them.
 */
#include "files/LegacyGeneralFitRecord.h"

#include "core/AppServices.h"
#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"

#include <QDataStream>

namespace {

// MiscStrings: "Untitled Fit"
constexpr int UntitledFitText = 839;

QByteArray textField(const QString &text, int width)
{
    return toFixedCString(text, width);
}

} // namespace

LegacyGeneralFitRecord::LegacyGeneralFitRecord(int version_, qint16 flags_)
    : version(version_),
      name(textField(appText(UntitledFitText), NameBytes)),
      flags(flags_),
      equation(TextBytes, '\0'),
      partials(GeneralFit::PartialCount, QByteArray(TextBytes, '\0'))
{
}

LegacyGeneralFitRecord LegacyGeneralFitRecord::fromGeneralFit(const GeneralFit &fit, int version)
{
    LegacyGeneralFitRecord record(version);
    record.name = textField(fit.name, NameBytes);
    record.equation = textField(fit.equation, TextBytes);
    for (int i = 0; i < GeneralFit::PartialCount; ++i)
        record.partials[i] = textField(fit.partialText(i), TextBytes);
    // With both options on, the word is 1 + 256 = 257.
    record.flags = qint16((fit.usePartials ? UsePartialsFlag : 0) | (fit.weightData ? WeightDataFlag : 0));
    record.parameterCount = qint16(fit.parameterCount);
    record.parameterMask = qint16(fit.parameterMask);
    record.allowableError = float(fit.allowableError);
    return record;
}

GeneralFit LegacyGeneralFitRecord::toGeneralFit() const
{
    GeneralFit fit(decodeLegacyText(name));
    fit.usePartials = (flags & UsePartialsFlag) != 0;
    fit.weightData = (flags & WeightDataFlag) != 0;
    fit.parameterCount = parameterCount;
    // Through quint16, a mask with its top bit set is not sign-extended: -32768 becomes 32768.
    fit.parameterMask = quint16(parameterMask);
    fit.allowableError = double(allowableError);
    // The last byte of the field is kept for the terminator, so a text filling all 256 bytes is
    // cut to 255.
    fit.equation = decodeLegacyText(equation.left(TextBytes - 1));
    for (int i = 0; i < GeneralFit::PartialCount; ++i)
        fit.setPartial(i, decodeLegacyText(partials.value(i).left(TextBytes - 1)));
    return fit;
}

QDataStream &readLegacyGeneralFitRecord(QDataStream &in, LegacyGeneralFitRecord &record)
{
    LegacyGeneralFitRecord read(record.version);
    // These three fields take 4 + 32 + 2 = 38 bytes, the difference between the 2608 and 2570 byte
    // versions.
    if (record.version >= 2) {
        in >> read.reserved;
        read.name = readLegacyBytes(in, LegacyGeneralFitRecord::NameBytes);
        in >> read.flags;
    } else {
        // Version 1 stores no flags, so those the caller put in the record carry over; the name
        // stays the constructor's default.
        read.flags = record.flags;
    }
    in >> read.parameterCount >> read.parameterMask;
    read.equation = readLegacyBytes(in, LegacyGeneralFitRecord::TextBytes);
    for (int i = 0; i < GeneralFit::PartialCount; ++i)
        read.partials[i] = readLegacyBytes(in, LegacyGeneralFitRecord::TextBytes);
    skipBytes(in, LegacyGeneralFitRecord::PartialsTailBytes);
    read.allowableError = readFloat(in);
    if (in.status() != QDataStream::Ok)
        throwDamagedStream();
    record = read;
    return in;
}

QDataStream &writeLegacyGeneralFitRecord(QDataStream &out, const LegacyGeneralFitRecord &record)
{
    auto field = [&out](const QByteArray &bytes, int width) {
        writeFixedField(out, bytes.constData(), bytes.size(), width, 0);
    };
    if (record.version >= 2) {
        out << record.reserved;
        field(record.name, LegacyGeneralFitRecord::NameBytes);
        out << record.flags;
    }
    out << record.parameterCount << record.parameterMask;
    field(record.equation, LegacyGeneralFitRecord::TextBytes);
    // For a missing partial, value(i) yields an empty array, so a record with fewer entries still
    // goes through all PartialCount fields.
    for (int i = 0; i < GeneralFit::PartialCount; ++i)
        field(record.partials.value(i), LegacyGeneralFitRecord::TextBytes);
    writeZeroBytes(out, LegacyGeneralFitRecord::PartialsTailBytes);
    writeFloat(out, record.allowableError);
    return out;
}
