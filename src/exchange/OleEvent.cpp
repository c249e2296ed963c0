/*
 * Recognises bridge events by undoing the request-to-event shift; OlePlotClose, having no request,
 * is compared directly.
 */
#include "exchange/OleEvent.h"

bool OleEvent::isOleEvent(int type)
{
    return type == OlePlotClose
        || OleProtocol::isKnownRequest(type + OleProtocol::EventTypeOffset);
}
