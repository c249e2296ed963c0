#pragma once

#include <QAction>

// A list menu's stand-in entry when the list is empty ("Empty Menu"): it
// says so and does nothing, so it stays disabled whatever a menu state
// enables.
inline void markMenuPlaceholder(QAction *entry)
{
    entry->setEnabled(false);
    entry->setProperty("zpMenuPlaceholder", true);
}

inline bool isMenuPlaceholder(const QAction *entry)
{
    return entry->property("zpMenuPlaceholder").toBool();
}
