#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// The requests the document routines received, in order, and the answers
// they give: an open succeeds for a readable file, a save fails, unless the
// operation's answer is set otherwise.
class DocumentFileLog
{
public:
    struct Request
    {
        QString operation;   // the routine's name, e.g. "openDocumentFile"
        QString path;        // empty when the routine takes none
        bool flag = false;   // print, append, ask: the routine's main switch
    };

    static DocumentFileLog &instance();

    // Records the request and answers true for failure.
    bool record(const QString &operation, const QString &path, bool flag, bool defaultFailure);

    // Makes the operation fail (true) or succeed (false) from now on.
    void setFailure(const QString &operation, bool failure);
    void clear();

    const QVector<Request> &requests() const { return m_requests; }
    QStringList paths(const QString &operation) const;
    int count(const QString &operation) const;

private:
    QVector<Request> m_requests;
    QHash<QString, bool> m_answers;
};
