#pragma once

#include <QString>

// The help documents that ship beside the program: an index page of every
// menu with its commands and keys, built from the program's own menu,
// action, text and key tables so that it never drifts from the menus, a
// short guided tour, and the manual (the index as a PDF).
class HelpFolderWriter
{
public:
    // The index page.
    static QString indexHtml();
    // The guided tour page.
    static QString tourHtml();
    // The page on the special format strings of the text import: every item
    // and the column each variable letter makes.
    static QString specialFormatHtml();
    // Where that page lies in the help folder.
    static QString specialFormatPage() { return QStringLiteral("/filemenu/special_format_examples.htm"); }

    // Writes help/index.htm, the tour, the special format and variable
    // selection pages under help/ and the manual under the program folder,
    // with the names the Help menu opens. False when a file could not be
    // written (the message says which).
    static bool write(const QString &programFolder, QString *message = nullptr);
};
