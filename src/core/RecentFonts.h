#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

// The application's recent-font list as the controls below the shell see
// it. The application lends its list and its way of adding a family, and
// forwards its change notice to modified(); without the application (a
// test of a lower library) the hub keeps a list of its own.
class RecentFonts : public QObject
{
    Q_OBJECT
public:
    static RecentFonts *instance();

    // Newest first.
    QStringList families() const;
    // Puts a family at the front and announces the change.
    void addFamily(const QString &family);
    // Puts each family at the front, in order, and announces the change
    // once; an empty list changes nothing.
    void addFamilies(const QStringList &families);

    // Set by the application while it lives; empty functions fall back.
    std::function<QStringList()> source;
    std::function<void(const QString &)> adder;
    std::function<void(const QStringList &)> listAdder;

signals:
    void modified();

private:
    RecentFonts() = default;
    QStringList m_own;
};
