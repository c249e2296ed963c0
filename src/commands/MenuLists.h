#pragma once

class QMenu;

// Takes every entry out of a rebuilt list menu at once and deletes the
// entries the menu owns once control is back in the event loop: a list is
// often rebuilt while one of its entries is still delivering its trigger.
void clearMenuLater(QMenu *menu);
