// The combos that drop down a menu of entries: sizes, font style, error-bar
// kind and shown markers. Real widgets on the offscreen platform; every
// menu runs through the combo's showPopup and is chosen from by mouse
// events, and the custom-value dialogs run modally and are driven as a
// user does.
#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/ColumnSelectionDialog.h"
#include "core/CustomFontSize.h"
#include "core/CustomMarkerNumber.h"
#include "core/CustomMarkerSize.h"
#include "core/TextSyntaxChars.h"
#include "plotwindow/pickers/ErrorBarCombo.h"
#include "plotwindow/pickers/FontSizeCombo.h"
#include "plotwindow/pickers/FontStyleCombo.h"
#include "plotwindow/pickers/MarkerSizeCombo.h"
#include "plotwindow/pickers/ShowMarkersCombo.h"
#include "support/CommaMode.h"
#include "support/CoreTestMain.h"
#include "support/ImagePixels.h"
#include "support/ModalDialogDriver.h"
#include "support/StylePopupRecorder.h"

#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QWheelEvent>

#include <functional>
#include <memory>

namespace {

QStringList itemTexts(const QComboBox &combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts.append(combo.itemText(i));
    return texts;
}

QStringList sizeTexts(std::initializer_list<int> values)
{
    QStringList texts;
    for (const int v : values)
        texts.append(QString::number(v));
    return texts;
}

QMenu *submenu(QMenu &menu, const QString &title)
{
    for (QAction *action : menu.actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}

// Opens the submenu of the title as the pointer would and clicks its
// entry; beforeClick runs once the submenu shows (a dialog's steps are put
// in place there, so that no earlier event loop takes them).
void chooseInSubmenu(QMenu &menu, const QString &title, const QString &entry,
                     const std::function<void()> &beforeClick = {})
{
    QMenu *sub = submenu(menu, title);
    QVERIFY2(sub, qPrintable(QStringLiteral("no submenu ") + title));
    sub->popup(menu.mapToGlobal(menu.rect().topRight()));
    QVERIFY(QTest::qWaitForWindowExposed(sub));
    if (beforeClick)
        beforeClick();
    StylePopupRecorder::chooseEntry(*sub, entry);
}

QStringList entryTexts(const QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

QStringList checkedTexts(const QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        if (action->isChecked())
            texts.append(action->text());
    return texts;
}

// Types a number into the dialog's box as a user does and presses the
// button.
template <class Dialog>
void answer(Dialog *dialog, const QString &typed, QDialogButtonBox::StandardButton button)
{
    auto *edit = dialog->spinBox()->template findChild<QLineEdit *>();
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    pressStandardButton(dialog, button);
}

struct RememberedValues
{
    RememberedValues()
        : fontSize(appSettings().customFontSize), markerSize(appSettings().customMarkerSize),
          markerCount(appSettings().customMarkerCount)
    {
    }
    ~RememberedValues()
    {
        appSettings().customFontSize = fontSize;
        appSettings().customMarkerSize = markerSize;
        appSettings().customMarkerCount = markerCount;
    }
    int fontSize, markerSize, markerCount;
};

void place(QComboBox &combo)
{
    combo.resize(180, 26);
    combo.move(60, 80);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
}

QImage grabOf(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

enum SizeKind { FontSizes, MarkerSizes };

std::unique_ptr<SizeMenuCombo> makeSizeCombo(SizeKind kind)
{
    if (kind == FontSizes)
        return std::make_unique<FontSizeCombo>();
    return std::make_unique<MarkerSizeCombo>();
}

void setSize(SizeMenuCombo &combo, SizeKind kind, int size)
{
    if (kind == FontSizes)
        static_cast<FontSizeCombo &>(combo).setFontSize(size);
    else
        static_cast<MarkerSizeCombo &>(combo).setMarkerSize(size);
}

const char *sizeSignal(SizeKind kind)
{
    return kind == FontSizes ? SIGNAL(fontSizeChanged(int)) : SIGNAL(markerSizeChanged(int));
}

const QStringList kFontSizes = sizeTexts({8, 9, 10, 12, 14, 18, 20, 24, 28, 32});
const QStringList kMarkerSizes = sizeTexts({0, 1, 2, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30});

} // namespace

Q_DECLARE_METATYPE(SizeKind)

class MenuStyleCombosTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sizeItems_data();
    void sizeItems();
    void sizeMenus_data();
    void sizeMenus();
    void customSizeDialogs_data();
    void customSizeDialogs();

    void fontStyleText_data();
    void fontStyleText();
    void fontStyleMenu();
    void fontStylePainting();

    void errorTypesAndItems();
    void errorKindsFromTheMenu();
    void errorColumnSubmenu();
    void errorColumnDialog();

    void showMarkersRetitles_data();
    void showMarkersRetitles();
    void showMarkersMenus();
    void showMarkersCountDialog();
    void showMarkersIgnoresWheelAndKeys();

private:
    std::unique_ptr<RememberedValues> m_remembered;
};

void MenuStyleCombosTest::init()
{
    m_remembered = std::make_unique<RememberedValues>();
    appSettings().customFontSize = 36;
    appSettings().customMarkerSize = 5;
    appSettings().customMarkerCount = 25;
}

void MenuStyleCombosTest::cleanup()
{
    StylePopupMenu::setRunner({});
    m_remembered.reset();
}

// The listed sizes and one more: the size itself when it is not listed,
// else the remembered custom size.
void MenuStyleCombosTest::sizeItems_data()
{
    QTest::addColumn<SizeKind>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("selected");
    QTest::newRow("font 13") << FontSizes << 13 << kFontSizes + sizeTexts({13}) << 10;
    QTest::newRow("font 12") << FontSizes << 12 << kFontSizes + sizeTexts({36}) << 3;
    QTest::newRow("font 36, the custom size") << FontSizes << 36 << kFontSizes + sizeTexts({36}) << 10;
    QTest::newRow("font none") << FontSizes << -1 << kFontSizes + sizeTexts({36}) << -1;
    QTest::newRow("marker 5") << MarkerSizes << 5 << kMarkerSizes + sizeTexts({5}) << 13;
    QTest::newRow("marker 0") << MarkerSizes << 0 << kMarkerSizes + sizeTexts({5}) << 0;
    QTest::newRow("marker none") << MarkerSizes << -1 << kMarkerSizes + sizeTexts({5}) << -1;
}

void MenuStyleCombosTest::sizeItems()
{
    QFETCH(SizeKind, kind);
    QFETCH(int, size);
    QFETCH(QStringList, items);
    QFETCH(int, selected);
    const std::unique_ptr<SizeMenuCombo> combo = makeSizeCombo(kind);
    // A new combo shows no size.
    QCOMPARE(combo->currentIndex(), -1);
    QSignalSpy sizes(combo.get(), sizeSignal(kind));
    setSize(*combo, kind, size);
    QCOMPARE(itemTexts(*combo), items);
    QCOMPARE(combo->currentIndex(), selected);
    QCOMPARE(combo->currentSize(), size);
    QCOMPARE(sizes.size(), 0);
}

// The menu offers the same sizes; a listed one chosen is set and announced.
void MenuStyleCombosTest::sizeMenus_data()
{
    QTest::addColumn<SizeKind>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("font 13") << FontSizes << 13 << kFontSizes + QStringList{"|", "13", "More..."}
                             << QStringList{"13"} << QStringLiteral("24");
    QTest::newRow("font 10") << FontSizes << 10 << kFontSizes + QStringList{"|", "36", "More..."}
                             << QStringList{"10"} << QStringLiteral("36");
    QTest::newRow("marker 7") << MarkerSizes << 7 << kMarkerSizes + QStringList{"|", "7", "Other..."}
                              << QStringList{"7"} << QStringLiteral("0");
    QTest::newRow("marker none") << MarkerSizes << -1 << kMarkerSizes + QStringList{"|", "5", "Other..."}
                                 << QStringList() << QStringLiteral("30");
}

void MenuStyleCombosTest::sizeMenus()
{
    QFETCH(SizeKind, kind);
    QFETCH(int, size);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, checked);
    QFETCH(QString, chosen);
    const std::unique_ptr<SizeMenuCombo> combo = makeSizeCombo(kind);
    place(*combo);
    setSize(*combo, kind, size);
    QSignalSpy sizes(combo.get(), sizeSignal(kind));
    StylePopupRecorder recorder;
    recorder.choose = [&](QMenu &menu, StylePopupWidget *) {
        QCOMPARE(menu.title(), QStringLiteral("Size"));
        QCOMPARE(entryTexts(&menu), entries);
        QCOMPARE(checkedTexts(&menu), checked);
        StylePopupRecorder::chooseEntry(menu, chosen);
    };
    combo->showPopup();
    QCOMPARE(recorder.runs.size(), 1);
    QCOMPARE(recorder.runs.at(0).globalPos, combo->mapToGlobal(QPoint(-1, combo->height())));
    QVERIFY(combo->findChildren<QMenu *>().isEmpty());
    QCOMPARE(sizes.size(), 1);
    QCOMPARE(sizes.at(0).at(0).toString(), chosen);
    QCOMPARE(combo->currentText(), chosen);
}

// "More..." and "Other...": a cancelled dialog announces the size again,
// an accepted one the entered size, within the stored range, which becomes
// the remembered custom size.
void MenuStyleCombosTest::customSizeDialogs_data()
{
    QTest::addColumn<SizeKind>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("announced");
    QTest::addColumn<int>("remembered");
    QTest::newRow("font, cancelled") << FontSizes << "40" << false << 13 << 36;
    QTest::newRow("font 40") << FontSizes << "40" << true << 40 << 40;
    QTest::newRow("marker, cancelled") << MarkerSizes << "40" << false << 13 << 5;
    QTest::newRow("marker 40") << MarkerSizes << "40" << true << 40 << 40;
    QTest::newRow("marker 0 kept at 1") << MarkerSizes << "0" << true << 1 << 1;
}

void MenuStyleCombosTest::customSizeDialogs()
{
    QFETCH(SizeKind, kind);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(int, announced);
    QFETCH(int, remembered);
    const std::unique_ptr<SizeMenuCombo> combo = makeSizeCombo(kind);
    setSize(*combo, kind, 13);
    const QString more = kind == FontSizes ? QStringLiteral("More...") : QStringLiteral("Other...");
    const QDialogButtonBox::StandardButton button = accepted ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel;
    int preset = -1;
    QSignalSpy sizes(combo.get(), sizeSignal(kind));
    StylePopupRecorder recorder;
    recorder.choose = [&](QMenu &menu, StylePopupWidget *) {
        if (kind == FontSizes) {
            whenModalShown<CustomFontSize>([&](CustomFontSize *d) {
                preset = d->spinBox()->value();
                answer(d, typed, button);
            });
        } else {
            whenModalShown<CustomMarkerSize>([&](CustomMarkerSize *d) {
                preset = d->spinBox()->value();
                answer(d, typed, button);
            });
        }
        StylePopupRecorder::chooseEntry(menu, more);
    };
    combo->showPopup();
    QCOMPARE(preset, kind == FontSizes ? 36 : 5);
    QCOMPARE(sizes.size(), 1);
    QCOMPARE(sizes.at(0).at(0).toInt(), announced);
    QCOMPARE(combo->currentSize(), announced);
    QCOMPARE(combo->currentText(), QString::number(announced));
    QCOMPARE(kind == FontSizes ? appSettings().customFontSize : appSettings().customMarkerSize, remembered);
}

void MenuStyleCombosTest::fontStyleText_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QChar(',') << 0 << "Plain";
    QTest::newRow("bold") << QChar(',') << 1 << "B";
    QTest::newRow("B U S") << QChar(',') << (1 | 4 | 16) << "B, U, S";
    QTest::newRow("all five") << QChar(',') << 31 << "B, I, U, O, S";
    QTest::newRow("italic, overline, stop") << QChar('.') << (2 | 8) << "I. O";
}

void MenuStyleCombosTest::fontStyleText()
{
    QFETCH(QChar, separator);
    QFETCH(int, bits);
    QFETCH(QString, text);
    const QScopedValueRollback<QChar> group(textSyntaxChars()->groupSeparator, separator);
    const FontStyleCombo combo;
    QCOMPARE(combo.count(), 6);
    QCOMPARE(combo.styleText(short(bits)), text);
}

// Plain clears, every other entry toggles its bit; each choice is
// announced.
void MenuStyleCombosTest::fontStyleMenu()
{
    FontStyleCombo combo;
    place(combo);
    combo.setStyleValue(1 | 4, true);
    QSignalSpy styles(&combo, &FontStyleCombo::styleValueChanged);
    StylePopupRecorder recorder;
    const auto choose = [&](const QString &entry) {
        recorder.choose = [&](QMenu &menu, StylePopupWidget *) { StylePopupRecorder::chooseEntry(menu, entry); };
        combo.showPopup();
        return styles.isEmpty() ? -100 : styles.takeLast().at(0).toInt();
    };
    QCOMPARE(choose("Italic"), 1 | 2 | 4);
    QCOMPARE(choose("Italic"), 1 | 4);
    QCOMPARE(choose("Strikeout"), 1 | 4 | 16);
    QCOMPARE(choose("Bold"), 4 | 16);
    QCOMPARE(recorder.runs.last().entries,
             (QStringList{"Plain", "Bold", "Italic", "Underline", "Overline", "Strikeout"}));
    QCOMPARE(recorder.runs.last().checked, (QVector<bool>{false, true, false, true, false, true}));
    QCOMPARE(choose("Plain"), 0);
    QCOMPARE(recorder.runs.last().globalPos, combo.mapToGlobal(QPoint(-1, combo.height())));
    QCOMPARE(combo.styleValue(), short(0));
    // No single style: a choice starts from plain.
    combo.setStyleValue(-1, true);
    QCOMPARE(choose("Underline"), 4);
    QVERIFY(combo.findChildren<QMenu *>().isEmpty());

    // Stored quietly.
    combo.receiveSelectionChanged(8);
    QCOMPARE(combo.styleValue(), short(8));
    QVERIFY(styles.isEmpty());
}

// The text shows with the flag on and a style set; -1 or the flag off
// leave the field as the base combo paints it.
void MenuStyleCombosTest::fontStylePainting()
{
    FontStyleCombo combo;
    place(combo);
    const QRect field = combo.valueField();
    combo.setStyleValue(-1, true);
    const QImage empty = grabOf(combo);
    combo.setStyleValue(3, false);
    QCOMPARE(grabOf(combo), empty);
    combo.setStyleValue(3, true);
    const QImage shown = grabOf(combo);
    QVERIFY(darkPixels(shown, field) > darkPixels(empty, field) + 10);
    // Left-aligned: the right half of the field stays clear for "B, I".
    const QRect rightHalf(field.center().x(), field.top(), field.width() / 2, field.height());
    QCOMPARE(darkPixels(shown, rightHalf), darkPixels(empty, rightHalf));
}

void MenuStyleCombosTest::errorTypesAndItems()
{
    ErrorBarCombo combo;
    QCOMPARE(itemTexts(combo), (QStringList{"% of Value", "Fixed Value", "Standard Dev", "Standard Error",
                                            "Data Column", "None"}));
    const QVector<QPair<int, int>> typeToIndex = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 2}, {-1, 5}, {7, 0}, {-5, 0}};
    for (const auto &ti : typeToIndex)
        QCOMPARE(ErrorBarCombo::indexForErrorType(ti.first), ti.second);
    const QVector<int> indexToType = {0, 1, 4, 2, 3, -1};
    for (int i = 0; i < indexToType.size(); ++i)
        QCOMPARE(ErrorBarCombo::errorTypeForIndex(i), indexToType.at(i));

    QSignalSpy types(&combo, &ErrorBarCombo::errorTypeChanged);
    QSignalSpy columns(&combo, &ErrorBarCombo::dataColumnChanged);
    combo.setErrorType(4);
    QCOMPARE(combo.currentText(), QStringLiteral("Standard Dev"));
    combo.setErrorType(-1);
    QCOMPARE(combo.currentIndex(), 5);
    QCOMPARE(types.size(), 0);

    // The column is announced and named in item 4, whatever the item.
    combo.setColumnNames({"Time", "Dose"});
    combo.setErrorColumn(1);
    QCOMPARE(columns.size(), 1);
    QCOMPARE(columns.at(0).at(0).toInt(), 1);
    QCOMPARE(combo.itemText(4), QStringLiteral("\"Dose\""));
    QCOMPARE(combo.currentIndex(), 5);
    {
        const QScopedValueRollback<QChar> quote(textSyntaxChars()->quote, QChar('\''));
        combo.setErrorColumn(0);
        QCOMPARE(combo.itemText(4), QStringLiteral("'Time'"));
    }
    combo.setErrorColumn(2);
    QCOMPARE(combo.itemText(4), QStringLiteral("Data Column"));
    combo.setErrorColumn(-1);
    QCOMPARE(combo.itemText(4), QStringLiteral("Data Column"));
    QCOMPARE(columns.size(), 4);
    QCOMPARE(types.size(), 0);

    // A change by the user is announced as a type.
    combo.setCurrentIndex(3);
    QCOMPARE(types.size(), 1);
    QCOMPARE(types.at(0).at(0).toInt(), 2);
}

void MenuStyleCombosTest::errorKindsFromTheMenu()
{
    ErrorBarCombo combo;
    place(combo);
    combo.setColumnNames({"A", "B"});
    combo.setErrorType(4);
    QSignalSpy types(&combo, &ErrorBarCombo::errorTypeChanged);
    StylePopupRecorder recorder;
    QString entry;
    recorder.choose = [&](QMenu &menu, StylePopupWidget *) {
        QCOMPARE(menu.title(), QStringLiteral("Error Type"));
        StylePopupRecorder::chooseEntry(menu, entry);
    };
    const QVector<QPair<QString, int>> choices = {
        {"Standard Error", 2}, {"% of Value", 0}, {"Fixed Value", 1}, {"None", -1}, {"Standard Dev", 4}};
    for (const auto &c : choices) {
        entry = c.first;
        types.clear();
        combo.showPopup();
        QCOMPARE(types.size(), 1);
        QCOMPARE(types.at(0).at(0).toInt(), c.second);
        QCOMPARE(combo.currentText(), c.first);
    }
    QCOMPARE(recorder.runs.at(0).globalPos, combo.mapToGlobal(QPoint(-1, combo.height())));
    // The first run showed "Standard Dev" as the current kind.
    QCOMPARE(recorder.runs.at(0).entries,
             (QStringList{"% of Value", "Fixed Value", "Standard Dev", "Standard Error", "Data Column", "", "None"}));
    QCOMPARE(recorder.runs.at(0).checked, (QVector<bool>{false, false, true, false, false, false, false}));
    QVERIFY(combo.findChildren<QMenu *>().isEmpty());
}

void MenuStyleCombosTest::errorColumnSubmenu()
{
    ErrorBarCombo combo;
    place(combo);
    QStringList names;
    for (int i = 0; i < 150; ++i)
        names.append(QStringLiteral("C%1").arg(i));
    combo.setColumnNames(names.mid(0, 3));
    combo.setErrorType(1);
    QSignalSpy types(&combo, &ErrorBarCombo::errorTypeChanged);
    QSignalSpy columns(&combo, &ErrorBarCombo::dataColumnChanged);
    StylePopupRecorder recorder;
    QString entry;
    QStringList seenEntries, seenChecked;
    recorder.choose = [&](QMenu &menu, StylePopupWidget *) {
        QMenu *sub = submenu(menu, QStringLiteral("Data Column"));
        QVERIFY(sub);
        seenEntries = entryTexts(sub);
        seenChecked = checkedTexts(sub);
        if (!entry.isEmpty())
            chooseInSubmenu(menu, QStringLiteral("Data Column"), entry);
    };

    // A column: announced, named in quotes, and item 4 chosen.
    entry = QStringLiteral("C2");
    combo.showPopup();
    QCOMPARE(seenEntries, (QStringList{"C0", "C1", "C2"}));
    QCOMPARE(columns.size(), 1);
    QCOMPARE(columns.at(0).at(0).toInt(), 2);
    QCOMPARE(combo.currentIndex(), 4);
    QCOMPARE(combo.currentText(), QStringLiteral("\"C2\""));
    QCOMPARE(types.size(), 1);
    QCOMPARE(types.at(0).at(0).toInt(), 3);

    // Another column with item 4 current: no new type.
    entry = QStringLiteral("C0");
    combo.showPopup();
    QCOMPARE(seenChecked, QStringList{"C2"});
    QCOMPARE(columns.size(), 2);
    QCOMPARE(columns.at(1).at(0).toInt(), 0);
    QCOMPARE(combo.currentText(), QStringLiteral("\"C0\""));
    QCOMPARE(types.size(), 1);

    // 150 names: 99 listed, then "More...".
    combo.setColumnNames(names);
    entry.clear();
    combo.showPopup();
    QCOMPARE(seenEntries.size(), 101);
    QCOMPARE(seenEntries.mid(0, 99), names.mid(0, 99));
    QCOMPARE(seenEntries.mid(99), (QStringList{"|", "More..."}));
    QVERIFY(combo.findChildren<QMenu *>().isEmpty());
}

// "More..." of the column submenu: the column dialog over every name,
// preset to the stored column; cancelled, nothing changes.
void MenuStyleCombosTest::errorColumnDialog()
{
    ErrorBarCombo combo;
    QStringList names;
    for (int i = 0; i < 150; ++i)
        names.append(QStringLiteral("C%1").arg(i));
    combo.setColumnNames(names);
    combo.setErrorColumn(3);
    combo.setErrorType(0);
    QSignalSpy types(&combo, &ErrorBarCombo::errorTypeChanged);
    QSignalSpy columns(&combo, &ErrorBarCombo::dataColumnChanged);
    int presetRow = -2, rows = 0;
    QString title;
    for (const bool accept : {false, true}) {
        StylePopupRecorder recorder;
        recorder.choose = [&](QMenu &menu, StylePopupWidget *) {
            chooseInSubmenu(menu, QStringLiteral("Data Column"), QStringLiteral("More..."), [&] {
                whenModalShown<ColumnSelectionDialog>([&](ColumnSelectionDialog *d) {
                    title = d->windowTitle();
                    rows = d->columnList()->rowCount();
                    presetRow = d->columnList()->currentRow();
                    if (accept) {
                        d->columnList()->setCurrentCell(120, 0);
                        pressStandardButton(d, QDialogButtonBox::Ok);
                    } else {
                        pressStandardButton(d, QDialogButtonBox::Cancel);
                    }
                });
            });
        };
        combo.showPopup();
        QCOMPARE(title, QStringLiteral("Error Bar Column"));
        QCOMPARE(rows, 150);
        QCOMPARE(presetRow, 3);
        if (!accept) {
            QCOMPARE(columns.size(), 0);
            QCOMPARE(types.size(), 0);
            QCOMPARE(combo.errorColumn(), 3);
            QCOMPARE(combo.currentIndex(), 0);
        }
    }
    QCOMPARE(columns.size(), 1);
    QCOMPARE(columns.at(0).at(0).toInt(), 120);
    QCOMPARE(combo.currentText(), QStringLiteral("\"C120\""));
    QCOMPARE(types.size(), 1);
    QCOMPARE(types.at(0).at(0).toInt(), 3);
}

void MenuStyleCombosTest::showMarkersRetitles_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("comma");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("items");
    const QString none = "None", all = "All", fixed = "Fixed #", pct = "% of Data", nth = "Every Nth";
    QTest::newRow("none") << 0 << 7 << false << 0 << QStringList{none, all, fixed, pct, nth};
    QTest::newRow("all") << 2 << 7 << false << 1 << QStringList{none, all, fixed, pct, nth};
    QTest::newRow("fixed 7") << 1 << 7 << false << 2 << QStringList{none, all, "Fixed # (7)", pct, nth};
    QTest::newRow("percent 250") << 3 << 250 << false << 3 << QStringList{none, all, fixed, "% of Data (2.5)", nth};
    QTest::newRow("percent 250, comma") << 3 << 250 << true << 3
                                        << QStringList{none, all, fixed, "% of Data (2,5)", nth};
    QTest::newRow("percent 5") << 3 << 5 << false << 3 << QStringList{none, all, fixed, "% of Data (0.05)", nth};
    QTest::newRow("every 20") << 4 << 20 << false << 4 << QStringList{none, all, fixed, pct, "Every Nth (20)"};
    QTest::newRow("no number") << 4 << -1 << false << 4 << QStringList{none, all, fixed, pct, nth};
    QTest::newRow("unknown type") << 9 << 20 << false << -1 << QStringList{none, all, fixed, pct, nth};
}

void MenuStyleCombosTest::showMarkersRetitles()
{
    QFETCH(int, type);
    QFETCH(int, number);
    QFETCH(bool, comma);
    QFETCH(int, index);
    QFETCH(QStringList, items);
    const CommaMode mode(comma);
    ShowMarkersCombo combo;
    QCOMPARE(combo.currentIndex(), -1);
    QSignalSpy types(&combo, &ShowMarkersCombo::typeValueChanged);
    QSignalSpy numberSpy(&combo, &ShowMarkersCombo::numValueChanged);
    combo.setShowValue(4, 3, true, false);
    combo.setShowValue(type, number, true, false);
    QCOMPARE(combo.currentIndex(), index);
    QCOMPARE(itemTexts(combo), items);
    QCOMPARE(types.size(), 0);
    QCOMPARE(numberSpy.size(), 0);
}

void MenuStyleCombosTest::showMarkersMenus()
{
    ShowMarkersCombo combo;
    place(combo);
    QSignalSpy types(&combo, &ShowMarkersCombo::typeValueChanged);
    QSignalSpy numberSpy(&combo, &ShowMarkersCombo::numValueChanged);
    StylePopupRecorder recorder;
    std::function<void(QMenu &)> step;
    recorder.choose = [&](QMenu &menu, StylePopupWidget *) { step(menu); };

    // ".5" under "% of Data", in the comma form too.
    for (const bool comma : {false, true}) {
        const CommaMode mode(comma);
        combo.setShowValue(1, 7, true, false);
        types.clear();
        numberSpy.clear();
        QStringList percentEntries;
        step = [&](QMenu &menu) {
            QCOMPARE(entryTexts(&menu), (QStringList{"None", "All", "Fixed #", "% of Data", "Every Nth"}));
            percentEntries = entryTexts(submenu(menu, QStringLiteral("% of Data")));
            chooseInSubmenu(menu, QStringLiteral("% of Data"), comma ? QStringLiteral(",5") : QStringLiteral(".5"));
        };
        combo.showPopup();
        QCOMPARE(percentEntries.size(), 12);
        QCOMPARE(percentEntries.first(), comma ? QStringLiteral(",05") : QStringLiteral(".05"));
        QCOMPARE(types.size(), 1);
        QCOMPARE(types.at(0).at(0).toInt(), 3);
        QCOMPARE(numberSpy.size(), 1);
        QCOMPARE(numberSpy.at(0).at(0).toInt(), 50);
        QCOMPARE(combo.currentIndex(), 3);
        QCOMPARE(combo.currentText(), comma ? QStringLiteral("% of Data (0,5)") : QStringLiteral("% of Data (0.5)"));
        QCOMPARE(combo.itemText(2), QStringLiteral("Fixed #"));
    }
    QCOMPARE(recorder.runs.at(0).globalPos, combo.mapToGlobal(QPoint(-1, combo.height())));

    // The fixed counts: the current one checked, an unlisted one offered
    // after the list, else the remembered count.
    QStringList fixedEntries, fixedChecked;
    step = [&](QMenu &menu) {
        fixedEntries = entryTexts(submenu(menu, QStringLiteral("Fixed #")));
        fixedChecked = checkedTexts(submenu(menu, QStringLiteral("Fixed #")));
    };
    const QStringList counts = sizeTexts({2, 3, 4, 5, 6, 10, 15, 20, 30, 50});
    combo.setShowValue(1, 7, true, false);
    combo.showPopup();
    QCOMPARE(fixedEntries, (counts + QStringList{"|", "7", "Other..."}));
    QCOMPARE(fixedChecked, QStringList{"7"});
    combo.setShowValue(1, 10, true, false);
    combo.showPopup();
    QCOMPARE(fixedEntries, (counts + QStringList{"|", "25", "Other..."}));
    QCOMPARE(fixedChecked, QStringList{"10"});
    combo.setShowValue(4, 7, true, false);
    combo.showPopup();
    QCOMPARE(fixedEntries, (counts + QStringList{"|", "25", "Other..."}));
    QVERIFY(fixedChecked.isEmpty());

    // Every n-th, then None and All.
    types.clear();
    numberSpy.clear();
    step = [&](QMenu &menu) { chooseInSubmenu(menu, QStringLiteral("Every Nth"), QStringLiteral("100")); };
    combo.showPopup();
    QCOMPARE(types.at(0).at(0).toInt(), 4);
    QCOMPARE(numberSpy.at(0).at(0).toInt(), 100);
    QCOMPARE(combo.currentText(), QStringLiteral("Every Nth (100)"));
    for (const auto &c : QVector<QPair<QString, int>>{{"None", 0}, {"All", 2}}) {
        types.clear();
        numberSpy.clear();
        step = [&](QMenu &menu) { StylePopupRecorder::chooseEntry(menu, c.first); };
        combo.showPopup();
        QCOMPARE(types.size(), 1);
        QCOMPARE(types.at(0).at(0).toInt(), c.second);
        QCOMPARE(numberSpy.size(), 0);
        QCOMPARE(combo.currentText(), c.first);
        QCOMPARE(combo.itemText(4), QStringLiteral("Every Nth"));
    }
    QCOMPARE(recorder.runs.last().checked.mid(0, 2), (QVector<bool>{true, false}));

    // Locked numbers: only None and All.
    combo.setShowValue(3, 50, true, true);
    step = [](QMenu &) {};
    combo.showPopup();
    QCOMPARE(recorder.runs.last().entries, (QStringList{"None", "All"}));
    QVERIFY(combo.findChildren<QMenu *>().isEmpty());
}

// "Other..." of the fixed counts: cancelled, nothing changes; accepted, the
// count (within 1-32700) is remembered and taken.
void MenuStyleCombosTest::showMarkersCountDialog()
{
    ShowMarkersCombo combo;
    combo.setShowValue(3, 50, true, false);
    QSignalSpy types(&combo, &ShowMarkersCombo::typeValueChanged);
    QSignalSpy numberSpy(&combo, &ShowMarkersCombo::numValueChanged);
    StylePopupRecorder recorder;
    std::function<void(CustomMarkerNumber *)> steps;
    recorder.choose = [&](QMenu &menu, StylePopupWidget *) {
        chooseInSubmenu(menu, QStringLiteral("Fixed #"), QStringLiteral("Other..."),
                        [&] { whenModalShown<CustomMarkerNumber>(steps); });
    };
    int preset = -1;
    steps = [&](CustomMarkerNumber *d) {
        preset = d->spinBox()->value();
        answer(d, QStringLiteral("77"), QDialogButtonBox::Cancel);
    };
    combo.showPopup();
    QCOMPARE(preset, 25);
    QCOMPARE(types.size(), 0);
    QCOMPARE(numberSpy.size(), 0);
    QCOMPARE(combo.currentText(), QStringLiteral("% of Data (0.5)"));
    QCOMPARE(appSettings().customMarkerCount, 25);

    const QVector<QPair<QString, int>> entered = {{"77", 77}, {"32000", 32000}};
    for (const auto &e : entered) {
        types.clear();
        numberSpy.clear();
        steps = [&](CustomMarkerNumber *d) { answer(d, e.first, QDialogButtonBox::Ok); };
        combo.showPopup();
        QCOMPARE(types.size(), 1);
        QCOMPARE(types.at(0).at(0).toInt(), 1);
        QCOMPARE(numberSpy.size(), 1);
        QCOMPARE(numberSpy.at(0).at(0).toInt(), e.second);
        QCOMPARE(appSettings().customMarkerCount, e.second);
        QCOMPARE(combo.currentText(), QStringLiteral("Fixed # (%1)").arg(e.second));
    }
}

// Only the menu changes the item: the wheel and the arrow keys are undone.
void MenuStyleCombosTest::showMarkersIgnoresWheelAndKeys()
{
    ShowMarkersCombo combo;
    place(combo);
    combo.setShowValue(1, 20, true, false);
    QSignalSpy types(&combo, &ShowMarkersCombo::typeValueChanged);
    QSignalSpy numberSpy(&combo, &ShowMarkersCombo::numValueChanged);
    const QPoint centre = combo.rect().center();
    for (const int delta : {-120, 120}) {
        QWheelEvent wheel(centre, combo.mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&combo, &wheel);
        QCOMPARE(combo.currentIndex(), 2);
    }
    QTest::keyClick(&combo, Qt::Key_Down);
    QTest::keyClick(&combo, Qt::Key_Up);
    QCOMPARE(combo.currentIndex(), 2);
    QCOMPARE(combo.currentText(), QStringLiteral("Fixed # (20)"));
    QCOMPARE(types.size(), 0);
    QCOMPARE(numberSpy.size(), 0);
}

ZP_CORE_TEST_MAIN(MenuStyleCombosTest)
#include "tst_MenuStyleCombos.moc"
