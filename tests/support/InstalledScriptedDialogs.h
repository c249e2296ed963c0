#pragma once

#include "support/RecordingPromptService.h"
#include "support/ScriptedDocumentDialogs.h"

#include <memory>

// Scripted file dialogs in place of the real ones while it lives, for the
// tests below the application shell, which ZP_TEST_MAIN does not set up.
struct InstalledScriptedDialogs
{
    InstalledScriptedDialogs()
    {
        auto scripted = std::make_unique<ScriptedDocumentDialogs>();
        dialogs = scripted.get();
        setDocumentDialogs(std::move(scripted));
    }
    ~InstalledScriptedDialogs() { setDocumentDialogs(nullptr); }
    InstalledScriptedDialogs(const InstalledScriptedDialogs &) = delete;
    InstalledScriptedDialogs &operator=(const InstalledScriptedDialogs &) = delete;

    // Forgets the script, what was shown and the prompts recorded so far.
    void reset()
    {
        dialogs->clear();
        if (RecordingPromptService *prompts = RecordingPromptService::installed())
            prompts->clear();
    }

    ScriptedDocumentDialogs *dialogs = nullptr;
};
