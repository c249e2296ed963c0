/*
 * Maps message numbers to their texts in one switch and defines the character arrays that the
 * header declares. A new message needs a constant in the header and a case here; without the case
 * its text is empty.
 */
#include "olesrv/ServerStrings.h"

namespace ServerStrings {

// These arrays are visible to other sources only through the extern declarations in the included
// header; a const at namespace scope is otherwise local to its file.
const char PipeStartTimedOut[] = "WaitForPipeStart Timed Out waiting for ZP";
const char MessageTimedOut[] = "WaitForMessage Timed Out waiting for ZP";
const char DocumentName[] = "ZPPlot";

QString text(int number)
{
    switch (number) {
    case OleInitFailed:
        return QStringLiteral("OLE initialization failed.  Make sure that the OLE libraries are the correct version.");
    case AppTitle:
        return QStringLiteral("ZPOleSrv");
    case LaunchFailed:
        return QStringLiteral("An error occured while trying to launch Corvalumetry.");
    case NoMemory:
        // The two literals join into one, so the space that ends the first keeps "modify" and
        // "this" apart.
        return QStringLiteral("Not enough memory to complete this operation.  You may be unable to edit or modify "
                              "this object.");
    case MainProgramGone:
        return QStringLiteral("Corvalumetry has ended; the request could not be completed.");
    case DrawFailed:
        return QStringLiteral("Corvalumetry could not draw the object; its last picture stays.");
    case SaveFailed:
        return QStringLiteral("Corvalumetry could not save the object; its last saved data stays.");
    case LoadFailed:
        return QStringLiteral("Corvalumetry could not load the object.");
    default:
        return QString();
    }
}

} // namespace ServerStrings
