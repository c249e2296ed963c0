#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// Numbered table of fixed texts, filled once at start-up; every text passes
// through translation with this class's name as the context.
class MiscStrings : public QObject
{
    Q_OBJECT
public:
    explicit MiscStrings(QObject *parent = nullptr);

    // The text of a number; a null (empty) string for a number without one.
    QString text(int number) const { return m_texts.value(number); }
    int count() const { return m_texts.size(); }

private:
    QHash<int, QString> m_texts;
};
