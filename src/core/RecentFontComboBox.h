#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>

class QAction;

// A combo of the recently used font families, sorted, that drops down a
// menu of the families (each in its own face) and "More Fonts...". It
// follows the application's recent-font list for its whole life. A family
// the system shows in another one reads "Arial (Liberation Sans)".
class RecentFontComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit RecentFontComboBox(QWidget *parent = nullptr);
    ~RecentFontComboBox() override;

    // The family of the current item; empty when there is none.
    QString currentFontFamily() const;
    QStringList families() const { return m_families; }
    QString askedFamily() const { return m_askedFamily; }

    void showPopup() override;

    // Puts the families the application's recent-font list lacks into it,
    // so that every such box can name them: a dialog passes the families
    // of the labels it edits before it shows them.
    static void includeFamilies(const QStringList &families);
    // The item text of a family: the family, and the one the system draws
    // it with where that differs.
    static QString displayName(const QString &family);

public slots:
    // Selects the listed family equal to the font's ignoring case, or no
    // item when it is not listed.
    void setCurrentFont(const QFont &font);
    void setCurrentFontFamily(const QString &fName);
    // Rebuilds the list; the family shown stays shown (or nothing when it
    // left the list) and no change is announced.
    void receiveFontListModified();
    void menuTriggered(QAction *action);
    // An entry index chosen in a font menu built elsewhere.
    void doMenuTriggered(int value);
    void doCurrentIndexChanged(int value);

signals:
    void currentFontFamilyChanged(const QString &fName);

private:
    // "More Fonts...": any installed family (FontSelection); false when
    // cancelled.
    bool askForFamily(QString &family);

    QStringList m_families;
    bool m_menuTriggered = false;
    int m_triggeredIndex = -1;
    QString m_askedFamily;
};
