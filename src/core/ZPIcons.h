#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

// The program's pictures by icon number (0 to 214), each the path of a
// compiled-in resource. Icons are made on request and not cached.
class ZPIcons
{
public:
    ZPIcons();
    virtual ~ZPIcons();

    // A new icon of the number's picture; a null icon for an unknown number.
    QIcon icon(int number) const;
    // The resource path of the number's picture; empty for an unknown number.
    QString resourcePath(int number) const { return m_paths.value(number); }
    int count() const { return m_paths.size(); }

    // Registers the compiled-in resources. The resource data sits in a static
    // library whose object nothing references, so it has to be pulled in and
    // registered explicitly; safe to call more than once.
    static void registerResources();

private:
    QHash<int, QString> m_paths;
};
