#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;

// The Font submenu's holder: an entry's data is its place in the font
// list; the entry after the list ("More Fonts...") asks for any installed
// family, which then joins the application's recent fonts.
class FontMenuAction : public QWidget
{
    Q_OBJECT
public:
    FontMenuAction(const QString &family, const QStringList &fontList, QWidget *parent = nullptr);

    QString family() const { return m_family; }
    QStringList fontList() const { return m_fontList; }
    bool isChanged() const { return m_changed; }

public slots:
    void actionTriggered(QAction *action);

signals:
    void fontMenuActionTriggered(const QString &family);

private:
    QString m_family;
    QStringList m_fontList;
    bool m_changed = false;
};
