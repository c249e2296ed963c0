#include "calc/CalcEqnList.h"

CalcEqnList::CalcEqnList(QObject *parent)
    : QObject(parent)
{
}

CalcEqnList::~CalcEqnList() = default;

void CalcEqnList::doPopMacroMenu(QPoint position)
{
    // No macro menu yet: nothing to pop up.
    Q_UNUSED(position);
}
