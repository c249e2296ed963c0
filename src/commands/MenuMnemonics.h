#pragma once

#include <QSet>
#include <QString>

class QMenu;
class QMenuBar;

// Keyboard access to the menus: every title on the menu bar and every
// entry of a menu gets a mnemonic letter, unique within its menu, chosen
// when the menus are built. A text that already names its letter keeps
// it. A word's first letter is preferred, then any other letter or digit
// of the text. The texts of the menu table are not changed; only the
// actions' shown texts carry the marks.
class MenuMnemonics
{
public:
    // The text with an '&' before the letter chosen, the letter added to
    // taken (lower case). A lone '&' that names no letter becomes a
    // literal one. preferred, when the text holds it, goes first.
    static QString marked(const QString &text, QString &taken, QChar preferred = QChar());
    // The letter a text names, lower case; null when none.
    static QChar letterOf(const QString &text);
    // The text as shown, without the marks.
    static QString plainText(const QString &text);

    // Marks the bar's titles and, through every menu below them, the
    // entries; the entries of the menus in lists (rebuilt at run time) are
    // left as they are, their titles marked. Each menu marks again, before
    // it shows, the entries whose text changed since (Undo, Save As ...),
    // keeping their letters where the new text has them.
    static void apply(QMenuBar *bar, const QSet<const QMenu *> &lists);
    static void markEntries(QMenu *menu);
};
