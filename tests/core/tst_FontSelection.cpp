// The font selection dialog run modally on the offscreen platform, and the
// "More Fonts..." entry of the recent-font combo that opens it.
#include "core/AppServices.h"
#include "core/AppFonts.h"
#include "core/CoreServices.h"
#include "core/FontSelection.h"
#include "core/RecentFontComboBox.h"
#include "core/RecentFonts.h"
#include "support/CoreTestMain.h"
#include "support/ModalDialogDriver.h"
#include "support/MouseGestures.h"

#include <QFontDatabase>
#include <QListWidget>

namespace {

// What the list must offer: the families of every writing system, in the
// database's order, without private and empty ones.
QStringList installedFamilies()
{
    const QFontDatabase db;
    QStringList out;
    for (const QString &f : db.families(QFontDatabase::Any)) {
        if (!f.isEmpty() && !db.isPrivateFamily(f))
            out.append(f);
    }
    return out;
}

// An installed family whose letters change with case, from the middle of
// the list, so that it is not row 0.
QString middleFamily()
{
    const QStringList families = installedFamilies();
    for (int i = families.size() / 2; i < families.size(); ++i) {
        if (families.at(i).toUpper() != families.at(i) && !families.contains(families.at(i).toUpper()))
            return families.at(i);
    }
    return QString();
}

QPoint centreOf(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    list->scrollToItem(item);
    return list->visualItemRect(item).center();
}

struct BeepCount
{
    BeepCount() { setAppBeepHook([this] { ++beeps; }); }
    ~BeepCount() { setAppBeepHook(nullptr); }
    int beeps = 0;
};

} // namespace

class FontSelectionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listOffersEveryFamilyInItsOwnFace();
    void familiesInAndOut_data();
    void familiesInAndOut();
    void geometryKeptOnlyWhenOkCloses();
    void moreFontsPutsTheFamilyFirst();
};

void FontSelectionTest::initTestCase()
{
    QVERIFY2(installedFamilies().size() >= 5, "too few font families to test with");
    QVERIFY(!middleFamily().isEmpty());
}

void FontSelectionTest::listOffersEveryFamilyInItsOwnFace()
{
    const QStringList families = installedFamilies();
    // The symbol font named as one of the installed families: that item
    // keeps the list's font.
    const QString symbol = families.at(1);
    QFont fonts[AppFontCount];
    initAppFonts(fonts);
    fonts[4] = QFont(symbol);
    CoreServices services = *installedCoreServices();
    const CoreServices *before = installedCoreServices();
    services.appFonts = fonts;
    installCoreServices(&services);

    QString family;
    FontSelection d(&family);
    installCoreServices(before);

    QCOMPARE(d.objectName(), QStringLiteral("FontSelection"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Font Selection"));
    QCOMPARE(d.size(), QSize(380, 300));
    QVERIFY(d.updatesEnabled());
    QListWidget *list = d.findChild<QListWidget *>(QStringLiteral("fontList"));
    QCOMPARE(list, d.fontList());
    QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(list->spacing(), 2);
    QCOMPARE(list->sizeAdjustPolicy(), QAbstractScrollArea::AdjustToContentsOnFirstShow);
    QCOMPARE(list->count(), families.size());
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem *item = list->item(i);
        QCOMPARE(item->text(), families.at(i));
        QCOMPARE(item->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
        if (item->text() == symbol) {
            QVERIFY(!item->data(Qt::FontRole).isValid());
        } else {
            QCOMPARE(item->font().family(), families.at(i));
            QCOMPARE(item->font().pointSize(), 18);
        }
    }
}

void FontSelectionTest::familiesInAndOut_data()
{
    const QStringList families = installedFamilies();
    const QString middle = middleFamily();
    const int row = families.indexOf(middle);
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("steps");   // "" OK/Cancel alone, "ctrl" Ctrl+click first, "double" double-click
    QTest::addColumn<int>("current");     // the row current on opening
    QTest::addColumn<QString>("afterOk");
    QTest::addColumn<bool>("staysOpen");  // OK beeps and the dialog stays
    QTest::newRow("installed") << middle << "" << row << middle << false;
    QTest::newRow("other letter case") << middle.toUpper() << "" << 0 << families.at(0) << false;
    QTest::newRow("empty") << QString() << "" << 0 << families.at(0) << false;
    QTest::newRow("not installed") << QStringLiteral("No Such Family 42") << "" << 0 << families.at(0) << false;
    QTest::newRow("ctrl+click clears the selection") << middle << "ctrl" << row << middle << true;
    QTest::newRow("double-click on row 3") << middle << "double" << row << families.at(3) << false;
}

void FontSelectionTest::familiesInAndOut()
{
    QFETCH(QString, family);
    QFETCH(QString, steps);
    QFETCH(int, current);
    QFETCH(QString, afterOk);
    QFETCH(bool, staysOpen);
    for (const bool ok : {true, false}) {
        if (steps == QLatin1String("double") && !ok)
            continue;   // a double-click accepts; there is no Cancel to press
        BeepCount beep;
        QString caller = family;
        FontSelection d(&caller);
        bool stayedOpen = false;
        const int result = execWith<FontSelection>(d, [&](FontSelection *dialog) {
            QListWidget *list = dialog->fontList();
            QCOMPARE(list->currentRow(), current);
            QVERIFY(list->item(current)->isSelected());
            QCOMPARE(list->selectedItems().size(), 1);
            if (steps == QLatin1String("ctrl")) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(list, current));
                QVERIFY(list->selectedItems().isEmpty());
            } else if (steps == QLatin1String("double")) {
                doubleClick(list->viewport(), centreOf(list, 3));
                QVERIFY(!dialog->isVisible());
                return;
            }
            if (ok) {
                pressStandardButton(dialog, QDialogButtonBox::Ok);
                stayedOpen = dialog->isVisible();
                if (stayedOpen)
                    QCOMPARE(caller, family);
            }
            if (dialog->isVisible())
                pressStandardButton(dialog, QDialogButtonBox::Cancel);
        });
        if (ok && staysOpen) {
            QVERIFY(stayedOpen);
            QCOMPARE(beep.beeps, 1);
            QCOMPARE(result, int(QDialog::Rejected));
            QCOMPARE(caller, family);
            continue;
        }
        QCOMPARE(beep.beeps, 0);
        QCOMPARE(result, int(ok ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(caller, ok ? afterOk : family);
    }
}

void FontSelectionTest::geometryKeptOnlyWhenOkCloses()
{
    QString family;
    const auto make = [&] { return std::make_unique<FontSelection>(&family); };
    const auto ok = [](FontSelection *d) { pressStandardButton(d, QDialogButtonBox::Ok); };
    checkGeometryKeptOnAccept<FontSelection>(make, ok,
                                             [](FontSelection *d) { pressStandardButton(d, QDialogButtonBox::Cancel); });
    checkGeometryKeptOnAccept<FontSelection>(make, ok, [](FontSelection *d) {
        doubleClick(d->fontList()->viewport(), centreOf(d->fontList(), 2));
        QCOMPARE(d->result(), int(QDialog::Accepted));
    });
}

void FontSelectionTest::moreFontsPutsTheFamilyFirst()
{
    const QStringList families = installedFamilies();
    RecentFonts::instance()->addFamily(families.at(0));
    RecentFonts::instance()->addFamily(families.at(1));
    RecentFontComboBox combo;
    combo.setCurrentFontFamily(families.at(1));
    const QString chosen = families.at(4);
    const int moreFonts = combo.families().size() + 1;   // the data of "More Fonts..."

    // Cancel: nothing changes.
    const QStringList before = RecentFonts::instance()->families();
    whenModalShown<FontSelection>([&](FontSelection *d) {
        // The family shown comes in.
        QCOMPARE(d->fontList()->currentItem()->text(), families.at(1));
        pressStandardButton(d, QDialogButtonBox::Cancel);
    });
    combo.doMenuTriggered(moreFonts);
    QCOMPARE(RecentFonts::instance()->families(), before);
    QCOMPARE(combo.currentFontFamily(), families.at(1));

    QSignalSpy picked(&combo, &RecentFontComboBox::currentFontFamilyChanged);
    whenModalShown<FontSelection>([&](FontSelection *d) {
        QTest::mouseClick(d->fontList()->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(d->fontList(), 4));
        pressStandardButton(d, QDialogButtonBox::Ok);
    });
    combo.doMenuTriggered(moreFonts);
    QCOMPARE(RecentFonts::instance()->families().value(0), chosen);
    QVERIFY(combo.families().contains(chosen));
    QCOMPARE(combo.currentFontFamily(), chosen);
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked.at(0).at(0).toString(), chosen);
}

ZP_CORE_TEST_MAIN(FontSelectionTest)
#include "tst_FontSelection.moc"
