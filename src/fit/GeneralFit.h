#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

class QDataStream;

// One user-defined general fit: an equation of the formula language in x
// (M0) and up to nine parameters m1 to m9, with optional texts of the
// partial derivatives. The compile fills the run-time fields (parameter
// count, mask, labels); copies carry them, the record does not store them.
class GeneralFit
{
public:
    static constexpr int PartialCount = 9;
    static constexpr double DefaultAllowableError = 0.1;

    explicit GeneralFit(const QString &name = QString());
    GeneralFit(const GeneralFit &other);
    GeneralFit &operator=(const GeneralFit &other);
    virtual ~GeneralFit();

    bool usePartials = false;   // the partial-derivative texts are used
    bool weightData = false;    // the fit weights its points
    double allowableError = DefaultAllowableError;   // percent
    QString name;
    QString equation;
    // dF/dM1 to dF/dM9, index 0 for m1; always PartialCount long.
    QVector<QString> partials;

    // Run-time state set by the compile.
    qint32 parameterCount = 0;
    quint32 parameterMask = 0;   // bit i set when mi is fitted (bit 0 never)
    QVector<QString> parameterLabels;   // index i - 1 for mi

    // Partial text i; empty when i lies outside the list.
    QString partialText(int i) const;
    // Sets partial text i; nothing when i lies outside the list.
    void setPartial(int i, const QString &text);
    // Empties the nine texts; the list keeps its length.
    void clearPartials();
    // The labels "m1" to "m9".
    void resetParameterLabels();

    bool operator==(const GeneralFit &o) const;
    bool operator!=(const GeneralFit &o) const { return !(*this == o); }
};

// The record: tag, version 1, the two flags, the allowable error as a
// double whatever the stream's precision, name, equation, the int32 count
// of partial texts and the texts.
QDataStream &writeGeneralFit(QDataStream &out, const GeneralFit &fit);
// Brings the partial texts to nine (missing ones empty, extra ones dropped)
// and clears the run-time fields. A foreign tag throws ZPException(9, 14),
// another version (10, 15), a record cut short or a count the stream
// cannot hold (8, 16); fit is then left as it was.
QDataStream &readGeneralFit(QDataStream &in, GeneralFit &fit);

QDataStream &operator<<(QDataStream &out, const GeneralFit &fit);
QDataStream &operator>>(QDataStream &in, GeneralFit &fit);

// A fit read from a document knows its parameters (count, mask, labels)
// only once it is compiled, and the compile lives above this library, in
// the formula compiler, which installs it here (the application does at
// start-up). preparedGeneralFit answers a copy of the fit with its
// parameters known: compiled by the installed preparer when its mask is 0,
// the fit as it is without one.
using GeneralFitPreparer = void (*)(GeneralFit &fit);
void setGeneralFitPreparer(GeneralFitPreparer preparer);
GeneralFit preparedGeneralFit(const GeneralFit &fit);

// Registers GeneralFit with the meta-type system as "GeneralFit", with its
// stream operators, so that it travels in QVariant values. The application
// calls it once at start-up.
void registerGeneralFitMetaType();

Q_DECLARE_METATYPE(GeneralFit)
