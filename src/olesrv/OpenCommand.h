#pragma once

#include <QString>

// How the server finds the main program to start it: the plot documents'
// open command, a setting that the build (or the installation) writes in
// ZPOleSrv.ini beside the server, as [MainProgram] OpenCommand. Nothing
// else names a program to start.
namespace OpenCommand {

// The program of an open command: the text between the first two double
// quotes when it starts with one, else the text up to the first double
// quote or the end; cut at the first " %1".
QString programPath(const QString &command);

// The setting's file beside the server program.
QString settingFile();
// The open command in that file; empty when there is none.
QString read(const QString &file);

} // namespace OpenCommand
