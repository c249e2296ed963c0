#pragma once

#include <QString>

class QFileDevice;
class QWidget;

// Why a file could not be written, in the system's words ("No space left
// on device", "Permission denied", a folder of that name): the text the
// message of a failed save gives after its own, so that the user knows
// what to change. Empty when the file device saw no error (the program
// itself refused to write).
QString saveFailureReason(const QFileDevice &file);

// The message of a failed save (ErrorStrings 19, naming the file of path)
// with the reason on a line of its own after it.
void showSaveFailedMessage(const QString &path, const QString &reason, QWidget *parent = nullptr);
