/*
 * Keeps one replaceable callback for the whole program and asks it anew on each call, caching no
 * options.
 */
#include "objects/AppTableLabelOptions.h"

namespace {

std::function<TableLabelOptions()> &source()
{
    static std::function<TableLabelOptions()> s;
    return s;
}

} // namespace

TableLabelOptions appTableLabelOptions()
{
    return source() ? source()() : TableLabelOptions();
}

void setAppTableLabelOptionsSource(std::function<TableLabelOptions()> s)
{
    source() = std::move(s);
}
