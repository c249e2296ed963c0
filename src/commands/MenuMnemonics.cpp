/*
 * Puts '&' marks into the texts of menu actions, choosing letters not yet taken. The work starts
 * at the bar's titles and walks down through the submenus; a fixed menu is marked at once and
 * again whenever it is about to show. For the bar and the fixed menus, letters already named are
 * gathered before new ones are handed out. One string of taken letters carries that state through
 * a pass, and a property on the action remembers its letter between passes.
 */
#include "commands/MenuMnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

constexpr char kLetterProperty[] = "zpMnemonic";

bool isCandidate(QChar c)
{
    return c.isLetterOrNumber();
}

// Where an existing mark's letter sits, -1 when the text has none; "&&"
// is a literal ampersand.
int markedIndex(const QString &text)
{
    // The bound keeps a following character in reach, so a trailing '&' marks nothing. In "R&&D
    // &Plot" the pair is stepped over whole and the result is 6, the P.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        if (isCandidate(text.at(i + 1)))
            return i + 1;
    }
    return -1;
}

// Lone ampersands that name no letter shown as written.
QString escapedLoneAmpersands(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('&')) {
            out += c;
            continue;
        }
        // Pairs stay pairs and a lone '&' is doubled: "A & B" becomes "A && B", and a second run
        // leaves that unchanged.
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
            out += QLatin1String("&&");
            ++i;
        } else {
            out += QLatin1String("&&");
        }
    }
    return out;
}

void markMenuTitles(QMenuBar *bar)
{
    QString taken;
    const QList<QAction *> titles = bar->actions();
    for (QAction *a : titles)
        if (const QChar c = MenuMnemonics::letterOf(a->text()); !c.isNull())
            taken += c;
    // This has to be a second pass: a marked title further along the bar would otherwise lose its
    // letter to an unmarked one before it.
    for (QAction *a : titles)
        if (MenuMnemonics::letterOf(a->text()).isNull() && !a->text().isEmpty())
            a->setText(MenuMnemonics::marked(a->text(), taken));
}

void applyToMenu(QMenu *menu, const QSet<const QMenu *> &lists)
{
    const bool list = lists.contains(menu);
    if (!list) {
        MenuMnemonics::markEntries(menu);
        // The menu is also the connection's context, so the connection ends with the menu and the
        // captured pointer is not used after it.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { MenuMnemonics::markEntries(menu); });
    } else {
        // Only the submenus' titles: the entries are the list's.
        QString taken;
        for (QAction *a : menu->actions())
            if (a->menu() && MenuMnemonics::letterOf(a->text()).isNull())
                a->setText(MenuMnemonics::marked(a->text(), taken));
    }
    for (QAction *a : menu->actions())
        if (QMenu *sub = a->menu())
            applyToMenu(sub, lists);
}

} // namespace

QChar MenuMnemonics::letterOf(const QString &text)
{
    const int i = markedIndex(text);
    return i < 0 ? QChar() : text.at(i).toLower();
}

QString MenuMnemonics::plainText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // The '&' goes and the character after it stays, so "&Save && Exit" gives "Save & Exit"; a
        // trailing '&' is kept.
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text.at(i);
    }
    return out;
}

// With "Save As" and "s" taken, the word starts are positions 0 and 5: S is refused, A is free,
// and the result is "Save &As" with taken grown to "sa".
QString MenuMnemonics::marked(const QString &text, QString &taken, QChar preferred)
{
    if (const QChar c = letterOf(text); !c.isNull()) {
        taken += c;
        return text;
    }
    const QString plain = escapedLoneAmpersands(text);
    // Positions in the escaped text: first letters of words, then the rest.
    QVector<int> firsts, others;
    bool wordStart = true;
    for (int i = 0; i < plain.size(); ++i) {
        const QChar c = plain.at(i);
        if (c == QLatin1Char('&')) {
            ++i;   // the second of a literal pair
            wordStart = true;
            continue;
        }
        if (isCandidate(c))
            (wordStart ? firsts : others).append(i);
        wordStart = !c.isLetterOrNumber();
    }
    QVector<int> order;
    if (!preferred.isNull()) {
        // The preferred position is put in front and turns up again further back, which does no
        // harm: the loop below has by then used its letter or found it taken.
        for (int i : firsts + others)
            if (plain.at(i).toLower() == preferred.toLower()) {
                order.append(i);
                break;
            }
    }
    order += firsts;
    order += others;
    for (int i : order) {
        const QChar c = plain.at(i).toLower();
        if (taken.contains(c, Qt::CaseInsensitive))
            continue;
        taken += c;
        QString out = plain;
        out.insert(i, QLatin1Char('&'));
        return out;
    }
    // No letter is free: the text goes unmarked and taken is unchanged.
    return plain;
}

void MenuMnemonics::markEntries(QMenu *menu)
{
    if (!menu)
        return;
    QString taken;
    const QList<QAction *> entries = menu->actions();
    for (QAction *a : entries)
        if (const QChar c = letterOf(a->text()); !c.isNull())
            taken += c;
    for (QAction *a : entries) {
        if (a->isSeparator() || a->text().isEmpty() || !letterOf(a->text()).isNull())
            continue;
        // A new text set on the action has lost its mark, but the property still holds the old
        // letter. It is null on the first run, which means no preference.
        const QChar kept = a->property(kLetterProperty).toChar();
        const QString text = marked(a->text(), taken, kept);
        a->setProperty(kLetterProperty, letterOf(text));
        a->setText(text);
    }
}

void MenuMnemonics::apply(QMenuBar *bar, const QSet<const QMenu *> &lists)
{
    if (!bar)
        return;
    markMenuTitles(bar);
    for (QAction *a : bar->actions())
        if (QMenu *m = a->menu())
            applyToMenu(m, lists);
}
