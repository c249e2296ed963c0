/*
 * Turns slots into plot objects and back by way of a temporary record. Reading takes the header
 * first, picks the record class from its kind byte, lets that class read the body and then has it
 * fill the holder. Writing picks the class from the holder's kind, builds the record and streams
 * it. The two switches must agree on the class of a kind, though the writing one has no case for
 * sub-objects and EPS items, which therefore go out as empty slots.
 */
#include "files/CarbonObjectSlot.h"

#include "files/CarbonArcObject.h"
#include "files/CarbonBezierObject.h"
#include "files/CarbonBoxFamilyObject.h"
#include "files/CarbonEPSObject.h"
#include "files/CarbonGroupObject.h"
#include "files/CarbonLayoutObject.h"
#include "files/CarbonLineObject.h"
#include "files/CarbonMacPictObject.h"
#include "files/CarbonPlotObject.h"
#include "files/CarbonPolygonObject.h"
#include "files/CarbonSubObject.h"
#include "files/CarbonTableObject.h"
#include "files/CarbonWriteContext.h"
#include "objects/PlotObject.h"

#include <QDataStream>

namespace {

// The class of a kind over a header read first; null for an unknown kind.
std::unique_ptr<Carbon_Object> recordOfKind(const Carbon_Object &header, const MacFontTable &fonts)
{
    // Each record copies the header already read, since its readBody starts after those 4 bytes.
    // Only tables need the fonts.
    switch (header.kind()) {
    case Carbon_Object::LineKind: return std::make_unique<Carbon_LineObject>(header);
    case Carbon_Object::BoxKind:
    case Carbon_Object::RBoxKind:
    case Carbon_Object::OvalKind:
    case Carbon_Object::LegendBoxKind: return std::make_unique<Carbon_BoxFamilyObject>(header);
    case Carbon_Object::PolygonKind: return std::make_unique<Carbon_PolygonObject>(header);
    case Carbon_Object::ArcKind: return std::make_unique<Carbon_ArcObject>(header);
    case Carbon_Object::BezierKind: return std::make_unique<Carbon_BezierObject>(header);
    case Carbon_Object::TableKind: return std::make_unique<Carbon_TableObject>(header, fonts);
    case Carbon_Object::MacPictKind: return std::make_unique<Carbon_MacPictObject>(header);
    case Carbon_Object::GroupKind: return std::make_unique<Carbon_GroupObject>(header);
    case Carbon_Object::PlotKind: return std::make_unique<Carbon_PlotObject>(header);
    case Carbon_Object::SubKind: return std::make_unique<Carbon_SubObject>(header);
    case Carbon_Object::EPSKind: return std::make_unique<Carbon_EPSObject>(header);
    case Carbon_Object::LayoutKind: return std::make_unique<Carbon_LayoutObject>(header);
    default: return nullptr;
    }
}

} // namespace

std::unique_ptr<Carbon_Object> readCarbonObject(QDataStream &in, const MacFontTable &fonts)
{
    Carbon_Object header;
    readCarbonHeader(in, header);
    // The filler went with the header, so nothing more may be skipped here.
    if (header.isEmpty())
        return std::make_unique<Carbon_Object>(header);
    std::unique_ptr<Carbon_Object> record = recordOfKind(header, fonts);
    // The kind byte gives no body layout, so the slot is taken to be 4 + 22 = 26 bytes long, like
    // an empty one. The header keeps its flags and kind.
    if (!record) {
        in.skipRawData(Carbon_Object::SlotFillerBytes);
        return std::make_unique<Carbon_Object>(header);
    }
    // A slot carries no total length. Each body reader must consume exactly its own bytes, or the
    // slots after it are read out of step.
    record->readBody(in);
    return record;
}

void readCarbonPlotObject(QDataStream &in, const MacFontTable &fonts, PlotObject &holder)
{
    // readCarbonObject does not return null, so the result can be used directly. The record is
    // destroyed at the end of this statement, so the holder must not keep pointers into it.
    readCarbonObject(in, fonts)->toPlotObject(holder);
}

std::unique_ptr<Carbon_Object> makeCarbonObject(const PlotObject &holder, const CarbonWriteContext &context)
{
    // Tested before the kind, so that a holder without an object cannot reach a record class and
    // be written as a slot with a zero body.
    if ((holder.flags & PlotObject::Empty) || !holder.hasObject())
        return std::make_unique<Carbon_Object>();
    switch (holder.kind()) {
    case Carbon_Object::LineKind: return std::make_unique<Carbon_LineObject>(holder);
    case Carbon_Object::BoxKind:
    case Carbon_Object::RBoxKind:
    case Carbon_Object::OvalKind:
    case Carbon_Object::LegendBoxKind: return std::make_unique<Carbon_BoxFamilyObject>(holder);
    case Carbon_Object::PolygonKind: return std::make_unique<Carbon_PolygonObject>(holder);
    case Carbon_Object::ArcKind: return std::make_unique<Carbon_ArcObject>(holder);
    case Carbon_Object::BezierKind: return std::make_unique<Carbon_BezierObject>(holder);
    case Carbon_Object::TableKind:
        return std::make_unique<Carbon_TableObject>(holder, context.fonts, context.tableLabelOptions, context.device);
    case Carbon_Object::MacPictKind: return std::make_unique<Carbon_MacPictObject>(holder);
    case Carbon_Object::GroupKind: return std::make_unique<Carbon_GroupObject>(holder);
    case Carbon_Object::PlotKind: return std::make_unique<Carbon_PlotObject>(holder);
    case Carbon_Object::LayoutKind:
        return std::make_unique<Carbon_LayoutObject>(holder, context.metricUnits, context.pageSize);
    // The default record has flags 1 and kind 255, so write gives 4 header bytes and 22 zeros.
    default: return std::make_unique<Carbon_Object>();
    }
}

void writeCarbonPlotObject(QDataStream &out, const PlotObject &holder, const CarbonWriteContext &context)
{
    makeCarbonObject(holder, context)->write(out);
}
