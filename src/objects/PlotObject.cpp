#include "objects/PlotObject.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"
#include "objects/ArcObject.h"
#include "objects/BezierObject.h"
#include "objects/BoxObject.h"
#include "objects/GroupObject.h"
#include "objects/ImageObject.h"
#include "objects/LayoutObject.h"
#include "objects/LegendBoxObject.h"
#include "objects/LineObject.h"
#include "objects/MacPictObject.h"
#include "objects/OvalObject.h"
#include "objects/PictureObject.h"
#include "objects/PlotDataObject.h"
#include "objects/PolygonObject.h"
#include "objects/RBoxObject.h"
#include "objects/TableObject.h"

#include <QDataStream>

PlotObject::PlotObject(AbstractPObject *object)
    : flags(0)
    , m_object(object)
{
}

PlotObject::PlotObject(const PlotObject &other)
    : flags(other.flags)
    , m_object(other.m_object ? other.m_object->clone() : nullptr)
{
}

PlotObject &PlotObject::operator=(const PlotObject &other)
{
    if (this == &other)
        return *this;
    AbstractPObject *copy = other.m_object ? other.m_object->clone() : nullptr;
    delete m_object;
    m_object = copy;
    flags = other.flags;
    return *this;
}

PlotObject::~PlotObject()
{
    delete m_object;
}

void PlotObject::setObject(AbstractPObject *object)
{
    if (object == m_object) {
        flags = 0;
        return;
    }
    delete m_object;
    m_object = object;
    flags = 0;
}

void PlotObject::clear()
{
    delete m_object;
    m_object = nullptr;
    flags = Empty;
}

int PlotObject::kind() const
{
    return m_object ? int(m_object->kind) : 0xFFFF;
}

AbstractPObject *PlotObject::makeObject(int kind)
{
    const ObjectAttributes a;
    switch (kind) {
    case AbstractPObject::Line: return new LineObject(a);
    case AbstractPObject::Box: return new BoxObject(a);
    case AbstractPObject::RBox: return new RBoxObject(a);
    case AbstractPObject::Oval: return new OvalObject(a);
    case AbstractPObject::Polygon: return new PolygonObject(a);
    case AbstractPObject::Arc: return new ArcObject(a);
    case AbstractPObject::Bezier: return new BezierObject(a);
    case AbstractPObject::Table: return new TableObject(a);
    case AbstractPObject::MacPict: return new MacPictObject(a);
    case AbstractPObject::Group: return new GroupObject(a);
    case AbstractPObject::PlotData: return new PlotDataObject(a);
    case AbstractPObject::LegendBox: return new LegendBoxObject(a);
    case AbstractPObject::Layout: return new LayoutObject(a);
    case AbstractPObject::Image: return new ImageObject(a);
    case AbstractPObject::Picture: return new PictureObject(a);
    default: return nullptr;
    }
}

void PlotObject::createObjectByKind(int kind)
{
    delete m_object;
    m_object = nullptr;
    m_object = makeObject(kind);
    flags = 0;
}

QDataStream &writePlotObject(QDataStream &out, const PlotObject &holder, int writeMode)
{
    writeRecordHeader(out, RecordTags::PlotObject);
    out << holder.flags;
    if (holder.object())
        holder.object()->write(out, writeMode);
    return out;
}

QDataStream &operator<<(QDataStream &out, const PlotObject &holder)
{
    return writePlotObject(out, holder, 0);
}

QDataStream &operator>>(QDataStream &in, PlotObject &holder)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::PlotObject);
    qint16 f = 0;
    in >> f;
    guard.check();
    if (holder.object())
        holder.object()->read(in);
    holder.flags = f;
    return in;
}
