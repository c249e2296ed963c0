#pragma once

#include <memory>

class Carbon_Object;
class MacFontTable;
class PlotObject;
class QDataStream;
struct CarbonWriteContext;

// The object slots of the plot documents of versions 12 to 20, one record
// each (Carbon_Object and the class of its kind), in slot order. The
// document reader checks the stream after the slots and reports a damaged
// document; nothing here throws.

// One slot: the header, then for a known kind the record of its class
// with its body. An empty slot (its filler skipped), a slot of an unknown
// kind (22 bytes skipped) come back as the bare header. The document's font
// table names the fonts of tables.
std::unique_ptr<Carbon_Object> readCarbonObject(QDataStream &in, const MacFontTable &fonts);
// The same made into the holder: kinds 13, 14, unknown kinds and empty
// slots give an empty holder.
void readCarbonPlotObject(QDataStream &in, const MacFontTable &fonts, PlotObject &holder);

// The record of a holder for writing: an empty slot (flags 1, kind 255) for
// an empty holder and for the kinds the older releases do not have
// (images, pictures).
std::unique_ptr<Carbon_Object> makeCarbonObject(const PlotObject &holder, const CarbonWriteContext &context);
void writeCarbonPlotObject(QDataStream &out, const PlotObject &holder, const CarbonWriteContext &context);
