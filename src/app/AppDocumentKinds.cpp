#include "app/AppDocumentKinds.h"

#include "files/DelimitedTextImport.h"

bool AppDocumentKinds::importTextFile(int kind, const QString &path, OpenFlags flags, bool &report)
{
    return openTextDocument(kind, path, flags, report);
}
