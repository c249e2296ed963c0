#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// Numbered table of menu texts, built first of the text tables at start-up.
class MenuStrings : public QObject
{
    Q_OBJECT
public:
    explicit MenuStrings(QObject *parent = nullptr);

    QString text(int number) const { return m_texts.value(number); }
    int count() const { return m_texts.size(); }

private:
    QHash<int, QString> m_texts;
};
