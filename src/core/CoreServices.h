#pragma once

#include <QChar>
#include <QHash>

#include <functional>

class ErrorStrings;
class FileTypes;
class MenuStrings;
class MiscStrings;
class PromptService;
class QAction;
class QFont;
class QMenu;
class ZPCursors;
class ZPIcons;

// The tables and lookups the application object lends the foundation while
// it lives; the service functions of AppServices.h read them. Any member
// left null (and the whole record before the application installs it)
// makes the service use its own fallback: tables built on first use, the
// debug output for messages, no actions.
struct CoreServices
{
    const MiscStrings *miscStrings = nullptr;
    const ErrorStrings *errorStrings = nullptr;
    const MenuStrings *menuStrings = nullptr;
    const FileTypes *fileTypes = nullptr;
    const ZPIcons *icons = nullptr;
    const ZPCursors *cursors = nullptr;
    // The seven application fonts (AppFonts.h).
    const QFont *appFonts = nullptr;
    // The Symbol-font character map (SymbolFontMap.h).
    const QHash<QChar, QChar> *symbolFontMap = nullptr;
    PromptService *prompts = nullptr;
    std::function<QAction *(int)> action;
    std::function<QMenu *(int)> menu;
};

// The application installs its services once its tables exist and takes
// them back (null) before they go.
void installCoreServices(const CoreServices *services);
const CoreServices *installedCoreServices();
