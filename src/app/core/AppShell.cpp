/*
 * Keeps one process-wide shell pointer, replaced without deleting the old one, and one shared page
 * setup.
 */
#include "app/core/AppShell.h"

namespace {

AppShell *s_shell = nullptr;

} // namespace

AppShell::~AppShell() = default;

PageSettings &AppShell::plotPageSetup()
{
    static PageSettings settings;
    return settings;
}

AppShell *appShell()
{
    return s_shell;
}

void setAppShell(AppShell *shell)
{
    s_shell = shell;
}
