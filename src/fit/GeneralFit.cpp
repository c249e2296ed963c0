#include "fit/GeneralFit.h"

#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "fit/FitRecordHead.h"

#include <QDataStream>

namespace {

// The least a text takes on a stream: its byte count.
constexpr qint64 MinimumTextBytes = 4;

} // namespace

GeneralFit::GeneralFit(const QString &name_)
    : name(name_), partials(PartialCount)
{
}

GeneralFit::GeneralFit(const GeneralFit &other) = default;
GeneralFit &GeneralFit::operator=(const GeneralFit &other) = default;
GeneralFit::~GeneralFit() = default;

QString GeneralFit::partialText(int i) const
{
    return partials.value(i);
}

void GeneralFit::setPartial(int i, const QString &text)
{
    if (i >= 0 && i < partials.size())
        partials[i] = text;
}

void GeneralFit::clearPartials()
{
    for (QString &text : partials)
        text.clear();
}

void GeneralFit::resetParameterLabels()
{
    parameterLabels.clear();
    for (int i = 1; i <= PartialCount; ++i)
        parameterLabels.append(QStringLiteral("m%1").arg(i));
}

bool GeneralFit::operator==(const GeneralFit &o) const
{
    return usePartials == o.usePartials && weightData == o.weightData
        && allowableError == o.allowableError && name == o.name && equation == o.equation
        && partials == o.partials && parameterCount == o.parameterCount
        && parameterMask == o.parameterMask && parameterLabels == o.parameterLabels;
}

QDataStream &writeGeneralFit(QDataStream &out, const GeneralFit &fit)
{
    writeRecordHeader(out, RecordTags::GeneralFit);
    out << fit.usePartials << fit.weightData;
    writeDouble(out, fit.allowableError);
    out << fit.name << fit.equation << qint32(fit.partials.size());
    for (const QString &text : fit.partials)
        out << text;
    return out;
}

QDataStream &readGeneralFit(QDataStream &in, GeneralFit &fit)
{
    readFitRecordHead(in, RecordTags::GeneralFit);
    GeneralFit read;
    in >> read.usePartials >> read.weightData;
    read.allowableError = readDouble(in);
    in >> read.name >> read.equation;
    qint32 count = 0;
    in >> count;
    checkFitStream(in);
    checkStreamCount(in, count, MinimumTextBytes);
    // Texts beyond the ninth are read past and dropped; missing ones stay
    // empty.
    for (qint32 i = 0; i < count; ++i) {
        QString text;
        in >> text;
        checkFitStream(in);
        read.setPartial(i, text);
    }
    fit = read;
    return in;
}

QDataStream &operator<<(QDataStream &out, const GeneralFit &fit)
{
    return writeGeneralFit(out, fit);
}

QDataStream &operator>>(QDataStream &in, GeneralFit &fit)
{
    return readGeneralFit(in, fit);
}

void registerGeneralFitMetaType()
{
    qRegisterMetaType<GeneralFit>("GeneralFit");
    qRegisterMetaTypeStreamOperators<GeneralFit>("GeneralFit");
}

namespace {

GeneralFitPreparer g_preparer = nullptr;

} // namespace

void setGeneralFitPreparer(GeneralFitPreparer preparer)
{
    g_preparer = preparer;
}

GeneralFit preparedGeneralFit(const GeneralFit &fit)
{
    GeneralFit copy = fit;
    if (copy.parameterMask == 0 && g_preparer)
        g_preparer(copy);
    return copy;
}
