#pragma once

#include <QString>

#include <functional>

class QWidget;

// The folder dialog of the program: folders only, symbolic links left as
// they are, its accept button labelled "Choose". Tests put a chooser of
// their own in its place.
class FolderChooser
{
public:
    using Chooser = std::function<QString(const QString &title, const QString &startFolder, QWidget *parent)>;

    // The chosen folder; empty when the user cancelled.
    static QString chooseFolder(const QString &title, const QString &startFolder, QWidget *parent);
    // Replaces the dialog; an empty function restores it.
    static void setChooser(Chooser chooser);
};
