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
    bool openPlotFile(const QString &path, bool &report, int &result, bool print) override;
    bool openLayoutFile(const QString &path, bool &report, int &result, bool show) override;
    bool openScriptFile(const QString &path, bool &report, bool show) override;
    // PICT files (their 512-byte file header dropped), images and SVG
    // pictures, each as one selected item that Undo takes away again.
    bool placePicture(int kind, const QString &path, WindowBase *target, bool &report) override;
    bool savePlotFile(WindowBase *window, const QString &path, int version, bool includeData) override;
    bool saveLayoutFile(WindowBase *window, const QString &path, int version, bool group) override;
    bool savePlotScript(WindowBase *window, const QString &path) override;
};
