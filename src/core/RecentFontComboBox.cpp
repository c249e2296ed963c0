#include "core/RecentFontComboBox.h"

#include "core/AppServices.h"
#include "core/FontSelection.h"
#include "core/RecentFonts.h"
#include "core/StyleMenus.h"

#include <QAction>
#include <QFontInfo>
#include <QMenu>
#include <QSignalBlocker>

RecentFontComboBox::RecentFontComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &RecentFontComboBox::doCurrentIndexChanged);
    connect(RecentFonts::instance(), &RecentFonts::modified, this, &RecentFontComboBox::receiveFontListModified);
    receiveFontListModified();
}

RecentFontComboBox::~RecentFontComboBox() = default;

QString RecentFontComboBox::currentFontFamily() const
{
    const int i = currentIndex();
    return i >= 0 && i < m_families.size() ? m_families.at(i) : QString();
}

void RecentFontComboBox::setCurrentFont(const QFont &font)
{
    setCurrentFontFamily(font.family());
}

void RecentFontComboBox::setCurrentFontFamily(const QString &fName)
{
    m_askedFamily = fName;
    setCurrentIndex(indexOfString(fName, m_families));
}

void RecentFontComboBox::includeFamilies(const QStringList &families)
{
    const QStringList listed = RecentFonts::instance()->families();
    QStringList missing;
    for (const QString &family : families) {
        if (family.isEmpty() || listed.contains(family, Qt::CaseInsensitive)
            || missing.contains(family, Qt::CaseInsensitive))
            continue;
        missing.append(family);
    }
    RecentFonts::instance()->addFamilies(missing);
}

QString RecentFontComboBox::displayName(const QString &family)
{
    QFont font(family);
    const QString drawn = QFontInfo(font).family();
    if (drawn.isEmpty() || drawn.compare(family, Qt::CaseInsensitive) == 0)
        return family;
    return QStringLiteral("%1 (%2)").arg(family, drawn);
}

void RecentFontComboBox::receiveFontListModified()
{
    QStringList list = RecentFonts::instance()->families();
    list.sort(Qt::CaseSensitive);
    // Refilling would make the first family current and announce it as if
    // the user had picked it; an owner applying fonts at once would then
    // put that family on its columns. The family shown stays instead.
    const QString shown = currentIndex() >= 0 ? currentFontFamily() : QString();
    const QSignalBlocker quiet(this);
    m_families = list;
    clear();
    for (const QString &family : m_families)
        addItem(displayName(family));
    setCurrentIndex(shown.isEmpty() ? -1 : indexOfString(shown, m_families));
    updateGeometry();
}

void RecentFontComboBox::showPopup()
{
    m_menuTriggered = false;
    m_triggeredIndex = -1;
    QMenu menu(appMenuText(316), this);   // "Font"
    fillFontMenu(&menu, m_families, currentIndex());
    connect(&menu, &QMenu::triggered, this, &RecentFontComboBox::menuTriggered);
    menu.exec(mapToGlobal(QPoint(0, height())));
    hidePopup();
    if (m_menuTriggered && m_triggeredIndex != -1)
        doMenuTriggered(m_triggeredIndex);
}

void RecentFontComboBox::menuTriggered(QAction *action)
{
    m_menuTriggered = true;
    m_triggeredIndex = action ? action->data().toInt() : -1;
}

void RecentFontComboBox::doMenuTriggered(int value)
{
    if (value == -1)
        return;
    if (value >= 0 && value < m_families.size()) {
        setCurrentIndex(value);
        return;
    }
    QString family = currentIndex() >= 0 ? currentFontFamily() : m_askedFamily;
    if (!askForFamily(family) || family.isEmpty())
        return;
    RecentFonts::instance()->addFamily(family);
    const int i = indexOfString(family, m_families);
    if (i >= 0)
        setCurrentIndex(i);
}

void RecentFontComboBox::doCurrentIndexChanged(int)
{
    emit currentFontFamilyChanged(currentFontFamily());
}

bool RecentFontComboBox::askForFamily(QString &family)
{
    FontSelection dialog(&family, this);
    return dialog.exec() == QDialog::Accepted;
}
