#pragma once

#include "core/DocumentDialogs.h"

#include <QString>
#include <QStringList>
#include <QVector>

// File dialogs for tests: each dialog takes the next scripted answer (the
// paths and the filter chosen) and records what it was shown; without an
// answer it is cancelled. ZP_TEST_MAIN installs one, so that no test ever
// waits on a real dialog.
class ScriptedDocumentDialogs : public DocumentDialogs
{
public:
    struct Shown
    {
        QString title;
        QString folder;   // the start folder, or the proposed path of a save
        QString filters;
        QString selectedFilter;
        bool multiple = false;
    };

    // The dialogs ZP_TEST_MAIN installed; null when others are in place.
    static ScriptedDocumentDialogs *installed() { return dynamic_cast<ScriptedDocumentDialogs *>(documentDialogs()); }

    // The next dialog answers these paths (a folder for a folder dialog)
    // with this filter chosen; an empty filter keeps the one it started with.
    void answer(const QStringList &paths, const QString &filter = QString()) { m_script.append({paths, filter}); }
    void answer(const QString &path, const QString &filter = QString()) { answer(QStringList{path}, filter); }
    void clear()
    {
        m_script.clear();
        shown.clear();
    }
    int pending() const { return m_script.size(); }

    QStringList openFileNames(QWidget *, const QString &title, const QString &folder, const QString &filters,
                              QString &selectedFilter, bool multiple) override
    {
        return take(Shown{title, folder, filters, selectedFilter, multiple}, selectedFilter);
    }
    QString saveFileName(QWidget *, const QString &title, const QString &proposedPath, const QString &filters,
                         QString &selectedFilter) override
    {
        return take(Shown{title, proposedPath, filters, selectedFilter, false}, selectedFilter).value(0);
    }
    QString existingFolder(QWidget *, const QString &title, const QString &startFolder) override
    {
        QString unused;
        return take(Shown{title, startFolder, QString(), QString(), false}, unused).value(0);
    }

    QVector<Shown> shown;

private:
    struct Answer
    {
        QStringList paths;
        QString filter;
    };
    QStringList take(const Shown &what, QString &selectedFilter)
    {
        shown.append(what);
        if (m_script.isEmpty())
            return QStringList();
        const Answer a = m_script.takeFirst();
        if (!a.filter.isEmpty())
            selectedFilter = a.filter;
        return a.paths;
    }
    QVector<Answer> m_script;
};
