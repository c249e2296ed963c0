#pragma once

#include "core/CoreServices.h"
#include "support/RecordingPromptService.h"

#include <QApplication>
#include <QtTest>

// Like QTEST_MAIN for the tests of the libraries below the application
// shell: a plain QApplication, the foundation's own fallback tables and
// records, and a RecordingPromptService installed as the prompt service
// (reached through RecordingPromptService::installed()). A static
// initMain() of the test class runs before the application is made.
#define ZP_CORE_TEST_MAIN(TestObject)                                                   \
    int main(int argc, char *argv[])                                                    \
    {                                                                                   \
        QTest::Internal::callInitMain<TestObject>();                                    \
        QApplication app(argc, argv);                                                   \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                        \
        RecordingPromptService prompts;                                                 \
        CoreServices services;                                                          \
        services.prompts = &prompts;                                                    \
        installCoreServices(&services);                                                 \
        TestObject tc;                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                      \
        const int result = QTest::qExec(&tc, argc, argv);                               \
        installCoreServices(nullptr);                                                   \
        return result;                                                                  \
    }
