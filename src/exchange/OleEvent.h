#pragma once

#include "olebridge/OleProtocol.h"

#include <QEvent>
#include <QString>

// A request of the embedding server as the program handles it, later than
// its answer, in the event loop: request m becomes the event of type
// m - 24. OlePlotClose is the program's own, a close deferred out of a
// window's close handling.
class OleEvent : public QEvent
{
public:
    enum Kind {
        Draw = OleProtocol::eventTypeOf(OleProtocol::Draw),                 // 4501
        GetExtent = OleProtocol::eventTypeOf(OleProtocol::GetExtent),       // 4502
        Save = OleProtocol::eventTypeOf(OleProtocol::Save),                 // 4503
        Load = OleProtocol::eventTypeOf(OleProtocol::Load),                 // 4504
        CloseItem = OleProtocol::eventTypeOf(OleProtocol::CloseItemRequest),   // 4507
        AssignOleId = OleProtocol::eventTypeOf(OleProtocol::AssignOleId),   // 4508
        ShowItem = OleProtocol::eventTypeOf(OleProtocol::ShowItem),         // 4509
        ShutdownDone = OleProtocol::eventTypeOf(OleProtocol::ShutdownDone), // 4510
        CopyItemDone = OleProtocol::eventTypeOf(OleProtocol::CopyItemDone), // 4515
        DeleteMmFile = OleProtocol::eventTypeOf(OleProtocol::DeleteMmFile), // 4516
        NewItem = OleProtocol::eventTypeOf(OleProtocol::NewItem),           // 4518
        DocName = OleProtocol::eventTypeOf(OleProtocol::DocName),           // 4519
        QueryStatus = OleProtocol::eventTypeOf(OleProtocol::QueryStatus),   // 4520
        OlePlotClose = 4522,
    };

    OleEvent(Kind kind, int oleId) : QEvent(QEvent::Type(kind)), oleId(oleId) {}

    Kind kind() const { return Kind(type()); }
    // Whether the number is one of the kinds above.
    static bool isOleEvent(int type);

    int oleId = 0;
    QString text;          // a block name, a file path or a document name
    bool embedded = false; // AssignOleId
    bool linked = false;   // AssignOleId
    bool update = false;   // OlePlotClose
};
