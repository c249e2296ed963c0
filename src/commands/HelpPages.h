#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The program's own help documents: the pages of its help folder, the
// tutorial and the manual beside the program, and the maker's web site.
// The names come from the program's own texts; a name that would lead out
// of its folder is refused, so nothing outside the program's folders is
// handed to the desktop.
class HelpPages
{
public:
    enum Result { Opened, Refused, Missing, Failed };
    // How a document or address reaches the desktop; replaceable for tests.
    using Opener = std::function<bool(const QUrl &)>;
    // Told when the desktop's opener, once started, could not open it.
    using LateFailure = std::function<void()>;

    // The program's folder, or the one set for tests.
    static QString programFolder();
    // The program's folder + "/help".
    static QString helpFolder();
    // folder joined with relative, cleaned; empty when the result would not
    // lie inside folder.
    static QString documentPath(const QString &folder, const QString &relative);
    // Hands the document to the desktop's default handler when it is a file
    // inside folder. path is the file's path (empty when Refused). The
    // desktop's opener runs apart and may fail after the call: then
    // failedLater is called.
    static Result openDocument(const QString &folder, const QString &relative, QString *path = nullptr,
                               const LateFailure &failedLater = LateFailure());
    // Only http and https addresses are opened.
    static Result openWebSite(const QString &address);

    // Null restores the desktop's opener; an empty folder the program's.
    static void setOpener(Opener opener);
    static void setProgramFolder(const QString &folder);
    // The desktop's opener: "xdg-open" found on the path, run with the
    // document's path as its one argument (no shell); where there is none,
    // QDesktopServices tries the browsers it knows. Another program for
    // tests; empty brings xdg-open back.
    static void setLauncherProgram(const QString &program);
};
