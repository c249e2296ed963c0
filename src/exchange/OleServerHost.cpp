/*
 * Supplies a default notice that drops its text, for hosts without one.
 */
#include "exchange/OleServerHost.h"

OleServerHost::~OleServerHost() = default;

void OleServerHost::showNotice(const QString &text)
{
    Q_UNUSED(text)
}
