#pragma once

#include "core/MacRect.h"
#include "files/CarbonAttributes.h"
#include "files/CarbonObject.h"
#include "objects/PlotObject.h"

class QRectF;
class RectPObject;

// The records of every kind but the line: their body starts with the
// bounds (a QuickDraw rectangle in plot units) and the attribute block.
class Carbon_RectObject : public Carbon_Object
{
public:
    // The head of every body of this family.
    void readBoundsAndAttributes(QDataStream &in);
    void writeBoundsAndAttributes(QDataStream &out) const;

    MacRect bounds;
    CarbonAttributes attributes;

protected:
    Carbon_RectObject() = default;
    // The header of a record read first; the body zero.
    explicit Carbon_RectObject(const Carbon_Object &header) : Carbon_Object(header) {}
    // For writing: the holder's header; when object is given (the holder's
    // object is of the record's modern class) the bounds from the rectangle
    // (saturated into 16 bits) and its attributes, else a zero body.
    Carbon_RectObject(const PlotObject &holder, const AbstractPObject *object, const QRectF &rect);
    // The same with the object's own rectangle.
    Carbon_RectObject(const PlotObject &holder, const RectPObject *object);

    // The holder's object when it is a T, else null.
    template <class T>
    static const T *heldAs(const PlotObject &holder)
    {
        return dynamic_cast<const T *>(holder.object());
    }

    // A new object of class T with the record's attributes, given to the
    // holder; its rectangle is the bounds.
    template <class T>
    T *makeRectObject(PlotObject &holder) const
    {
        T *object = makeObject<T>(holder);
        object->rect = bounds.toRectF();
        return object;
    }
    // The same without a rectangle.
    template <class T>
    T *makeObject(PlotObject &holder) const
    {
        T *object = new T(attributes.toObjectAttributes());
        giveObject(holder, object);
        return object;
    }
};
