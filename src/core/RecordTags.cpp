#include "core/RecordTags.h"

QVector<RecordTags::Entry> RecordTags::all()
{
#define ZP_RECORD_TAG_ENTRY(name, kind, version) Entry{#name, name},
    return {ZP_RECORD_TAGS(ZP_RECORD_TAG_ENTRY)};
#undef ZP_RECORD_TAG_ENTRY
}
