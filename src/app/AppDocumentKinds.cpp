#include "app/AppDocumentKinds.h"

#include "core/FileTypes.h"
#include "exchange/XlsxImport.h"
#include "files/DelimitedTextImport.h"

bool AppDocumentKinds::importTextFile(int kind, const QString &path, OpenFlags flags, bool &report)
{
    return openTextDocument(kind, path, flags, report);
}

bool AppDocumentKinds::importWorkbook(int kind, const QString &path, bool merge, bool &report)
{
    if (kind == FileTypes::XlsxKind)
        return importXlsxWorkbook(path);
    return DocumentKindHandlers::importWorkbook(kind, path, merge, report);
}
