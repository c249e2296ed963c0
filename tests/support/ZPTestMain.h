#pragma once

#include "app/ZPApplication.h"
#include "calc/CalcEqnList.h"
#include "support/RecordingPromptService.h"
#include "support/ScriptedDocumentDialogs.h"

#include <QtTest>

#include <memory>

// Like QTEST_MAIN, but the application is a full headless ZPApplication
// (all tables, records, actions and menus; no splash, windows or timers)
// whose prompt service is a RecordingPromptService, reached through
// RecordingPromptService::installed(), and whose file dialogs are
// cancelled unless a test scripts them (ScriptedDocumentDialogs). The macro
// list's pop-up menu is not shown (a test that needs it installs its own
// CalcEqnList::setMenuRunner). A static
// initMain() of the test class runs before the application is made, as
// with QTEST_MAIN.
#define ZP_TEST_MAIN(TestObject)                                                        \
    int main(int argc, char *argv[])                                                    \
    {                                                                                   \
        QTest::Internal::callInitMain<TestObject>();                                    \
        ZPApplication app(argc, argv, ZPApplication::StartMode::Headless);              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                        \
        app.setPromptService(std::make_unique<RecordingPromptService>());               \
        setDocumentDialogs(std::make_unique<ScriptedDocumentDialogs>());                \
        CalcEqnList::setMenuRunner([](QMenu *, const QPoint &) {});                     \
        TestObject tc;                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                      \
        return QTest::qExec(&tc, argc, argv);                                           \
    }
