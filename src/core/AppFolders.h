#pragma once

#include <QString>

// The program's folders and file paths, the save-on-exit choices and the
// state of the macro library and style files.
struct AppFolders
{
    // The standard locations of this moment and the program's own names.
    AppFolders();

    // Turns a path into a full one: a relative path is taken inside the
    // base folder. An empty path gives false and leaves result alone;
    // otherwise result is set and the answer tells whether the result
    // (with directoryOnly, the folder that would hold it) exists.
    bool resolvePath(const QString &path, QString &result, bool directoryOnly) const;
    // The path of a file in the preferences folder, which is created with
    // its parents when missing. False, result untouched, when the folder
    // cannot be made; else result is set and the answer tells whether the
    // file exists.
    bool preferencesFilePath(const QString &fileName, QString &result) const;

    // Each stores the path; an empty path or one naming nothing that exists
    // stores the default folder instead. Equal paths change nothing.
    void setOpenFolder(const QString &path);
    void setCurrentFolder(const QString &path);
    void setMacroFolder(const QString &path);
    void setStyleFolder(const QString &path);
    void setScriptFolder(const QString &path);
    // Stores the start folder; an existing one also becomes the open,
    // current and base folder, otherwise those go back to the default
    // folder and the home folder.
    void setStartFolder(const QString &path);
    // The working folder of macros and scripts: 0 when set (or unchanged),
    // 1 when the folder does not exist, which leaves it unchanged. An empty
    // path goes back to the start folder, or to the default folder.
    int setBaseFolder(const QString &path);

    // Data windows, plot windows, layout, macro library, plot script, style:
    // 0 save without asking, 1 ask, 2 do not save.
    qint16 exitSaveChoices[6] = {1, 1, 1, 1, 1, 1};
    QString openFolder;
    QString currentFolder;
    QString startFolder;
    QString baseFolder;
    QString defaultFolder;
    QString defaultFolderCopy;
    QString homeFolder;
    QString desktopFolder;
    QString applicationFolder;
    QString helpFolder;
    QString guidedTourPage;
    QString manualFile;
    QString preferencesFolderName;
    QString preferencesFolder;
    QString macroLibraryName;
    QString macroFolder;
    bool macroLibraryModified = false;
    bool macroLibraryFlag = true;
    QString styleFileName;
    QString styleFolder;
    bool styleModified = false;
    bool styleFlag = true;
    QString preferencesFileName;
    QString preferencesFileFolder;
    QString scriptFolder;
    QString sparePaths[4];
    // The filter the document Open dialog remembers, and whether that dialog
    // starts with "All Documents" instead; the filter last chosen in the Save
    // As of data, plot and layout windows (by window kind 0 to 2).
    QString openFilter;
    bool openWithAllDocuments = false;
    QString saveFilters[3];
    QString separator;

private:
    void setFolderOrDefault(QString &field, const QString &path);
};
