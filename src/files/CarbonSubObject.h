#pragma once

#include "files/CarbonRectObject.h"

#include <QByteArray>

// Kind 13, a sub-object of the older releases, which this program does not
// show: bounds, attributes, 4 reserved bytes, two int16, then two byte
// blocks (int32 n, n bytes; int32 m, m bytes). Read whole, so that the
// next slot is read in step; the slot stays empty.
class Carbon_SubObject : public Carbon_RectObject
{
public:
    explicit Carbon_SubObject(const Carbon_Object &header) : Carbon_RectObject(header) {}

    void readBody(QDataStream &in) override;
    // The record as read.
    void write(QDataStream &out) const override;

    qint32 reserved = 0;
    qint16 word1 = 0;
    qint16 word2 = 0;
    QByteArray first;
    QByteArray second;
};

// Both lengths are checked before anything is allocated (readCarbonBlock).
void readCarbonSubBody(QDataStream &in, Carbon_SubObject &record);
