#pragma once

#include "files/CarbonRectObject.h"

#include <QByteArray>

// Kind 14, an EPS picture of the older releases, which this program does
// not show: bounds, attributes, 4 reserved bytes, two int16, a rectangle,
// then int32 n and n bytes, int32 m and, when m is above 0, m bytes. Read
// whole, so that the next slot is read in step; the slot stays empty.
class Carbon_EPSObject : public Carbon_RectObject
{
public:
    explicit Carbon_EPSObject(const Carbon_Object &header) : Carbon_RectObject(header) {}

    void readBody(QDataStream &in) override;
    // The record as read (m 0 when there is no second block).
    void write(QDataStream &out) const override;

    qint32 reserved = 0;
    qint16 word1 = 0;
    qint16 word2 = 0;
    MacRect pictureRect;
    QByteArray first;
    QByteArray second;
};

// n is checked before anything is allocated (readCarbonBlock); so is m when
// it is above 0. An m of 0 or below is no block.
void readCarbonEPSBody(QDataStream &in, Carbon_EPSObject &record);
