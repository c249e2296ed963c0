#pragma once

#include <QString>

// The server's own texts, by the numbers its messages use.
namespace ServerStrings {
constexpr int OleInitFailed = 100;
constexpr int AppTitle = 128;
constexpr int LaunchFailed = 61222;
constexpr int NoMemory = 61224;
// Ours: the bridge's failures, each said once per failed request.
constexpr int MainProgramGone = 61301;
constexpr int DrawFailed = 61302;
constexpr int SaveFailed = 61303;
constexpr int LoadFailed = 61304;

// The text of a number; empty for a number without one.
QString text(int number);

extern const char PipeStartTimedOut[];
extern const char MessageTimedOut[];
// The document template's document name; new documents are titled after it.
extern const char DocumentName[];
} // namespace ServerStrings
