#pragma once

#include "files/DocumentKindHandlers.h"

// The document kind handlers the application installs at start-up: the
// readers and writers that exist so far, the "not yet" answers for the
// rest.
class AppDocumentKinds : public DocumentKindHandlers
{
public:
    bool importTextFile(int kind, const QString &path, OpenFlags flags, bool &report) override;
    bool importWorkbook(int kind, const QString &path, bool merge, bool &report) override;
};
