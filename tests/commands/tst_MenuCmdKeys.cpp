/*
 * Checks a table that maps menu action numbers to keys, where a key is an index into a fixed pool
 * of Ctrl combinations. The pool tests convert indexes to key sequences and back, and the
 * assignment tests fill a table and read it back as pairs of action and index. Some tests use a
 * local table alone, others also the running application, whose actions take their shortcuts from
 * the table handed to it. That application is shared by the tests, so its assignments are put back
 * after each one.
 */
#include "app/ZPApplication.h"
#include "commands/MenuCmdKeys.h"
#include "support/ZPTestMain.h"

#include <QAction>

// The key pool, the built-in assignments and the replacement of the
// assignments on the running application.
class MenuCmdKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void pool_data();
    void pool();
    void poolIsTheFourGroupsOfFortyFourKeys();
    void sequencesFindTheirIndex();
    void keysOutsideThePool_data();
    void keysOutsideThePool();
    void defaults();
    void assignmentsReplaceAndList();
    void anEmptyListLeavesEveryCommandWithoutKey();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
};

// Qt Test runs this after every test function and every data row. Without it a table installed by
// one test would stay on the shared application, and defaults() compares the application's own
// list with the built-in one.
void MenuCmdKeysTest::cleanup()
{
    MenuCmdKeys keys;
    keys.resetToDefaults();
    app()->setShortcutAssignments(keys.assignments());
}

void MenuCmdKeysTest::pool_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("key");
    QTest::newRow("0") << 0 << "Ctrl+A";
    QTest::newRow("25") << 25 << "Ctrl+Z";
    QTest::newRow("26") << 26 << "Ctrl+0";
    QTest::newRow("35") << 35 << "Ctrl+9";
    QTest::newRow("36") << 36 << "Ctrl+[";
    QTest::newRow("37") << 37 << "Ctrl+]";
    QTest::newRow("38") << 38 << "Ctrl+-";
    QTest::newRow("39") << 39 << "Ctrl++";
    QTest::newRow("40") << 40 << "Ctrl+=";
    QTest::newRow("41") << 41 << "Ctrl+\\";
    QTest::newRow("42") << 42 << "Ctrl+/";
    QTest::newRow("43") << 43 << "Ctrl+,";
    QTest::newRow("44") << 44 << "Ctrl+Shift+A";
    QTest::newRow("69") << 69 << "Ctrl+Shift+Z";
    QTest::newRow("87") << 87 << "Ctrl+Shift+,";
    QTest::newRow("88") << 88 << "Ctrl+Alt+A";
    QTest::newRow("121") << 121 << "Ctrl+Alt+7";
    // The gap shifts everything above it by one. Ctrl+Alt+8 is position 34 of the third group, so
    // 2 * 44 + 34 = 122, but its index is 123; the fourth group likewise starts at 133 instead of
    // 132.
    QTest::newRow("122 is left out") << 122 << "";
    QTest::newRow("123") << 123 << "Ctrl+Alt+8";
    QTest::newRow("124") << 124 << "Ctrl+Alt+9";
    QTest::newRow("125") << 125 << "Ctrl+Alt+[";
    QTest::newRow("132") << 132 << "Ctrl+Alt+,";
    QTest::newRow("133") << 133 << "Ctrl+Alt+Shift+A";
    QTest::newRow("176") << 176 << "Ctrl+Alt+Shift+,";
    QTest::newRow("177 no key") << 177 << "";
    QTest::newRow("178") << 178 << "";
    // Indexes outside the pool, on either side, give an empty sequence.
    QTest::newRow("-1") << -1 << "";
}

void MenuCmdKeysTest::pool()
{
    QFETCH(int, index);
    QFETCH(QString, key);
    const MenuCmdKeys keys;
    QCOMPARE(keys.sequenceForIndex(index).toString(QKeySequence::PortableText), key);
    QCOMPARE(app()->keySequence(index).toString(QKeySequence::PortableText), key);
}

void MenuCmdKeysTest::poolIsTheFourGroupsOfFortyFourKeys()
{
    const MenuCmdKeys keys;
    QCOMPARE(keys.poolSize(), 176);
    const QStringList names = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
                               "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3",
                               "4", "5", "6", "7", "8", "9", "[", "]", "-", "+", "=", "\\", "/", ","};
    const QStringList groups = {"Ctrl+", "Ctrl+Shift+", "Ctrl+Alt+", "Ctrl+Alt+Shift+"};
    int index = 0;
    for (const QString &group : groups) {
        for (const QString &name : names) {
            // The gap belongs to no key, so the index steps over it while the name does not
            // advance.
            if (index == MenuCmdKeys::UnusedKey)
                ++index;
            QCOMPARE(keys.sequenceForIndex(index).toString(QKeySequence::PortableText), group + name);
            // A comma also separates the strokes of a multi-key sequence in text form, so the
            // count confirms that "Ctrl+," is one stroke.
            QCOMPARE(keys.sequenceForIndex(index).count(), 1);
            ++index;
        }
    }
    // 176 keys plus the one skipped index.
    QCOMPARE(index, 177);
}

void MenuCmdKeysTest::sequencesFindTheirIndex()
{
    const MenuCmdKeys keys;
    for (int index = 0; index <= 176; ++index) {
        const QKeySequence s = keys.sequenceForIndex(index);
        // The unused index has an empty sequence, which must map to NoKey and not back to 122.
        QCOMPARE(keys.indexForSequence(s), s.isEmpty() ? MenuCmdKeys::NoKey : index);
    }
}

void MenuCmdKeysTest::keysOutsideThePool_data()
{
    QTest::addColumn<QKeySequence>("sequence");
    QTest::newRow("empty") << QKeySequence();
    QTest::newRow("function key") << QKeySequence(Qt::Key_F5);
    QTest::newRow("letter alone") << QKeySequence(Qt::Key_A);
    QTest::newRow("Alt+A") << QKeySequence(QStringLiteral("Alt+A"));
    // The first stroke alone is in the pool at index 0; the sequence as a whole must still not
    // match.
    QTest::newRow("two keys") << QKeySequence(QStringLiteral("Ctrl+A, Ctrl+B"));
}

void MenuCmdKeysTest::keysOutsideThePool()
{
    QFETCH(QKeySequence, sequence);
    const MenuCmdKeys keys;
    QCOMPARE(keys.indexForSequence(sequence), MenuCmdKeys::NoKey);
    QCOMPARE(app()->keyIndexOfSequence(sequence), MenuCmdKeys::NoKey);
}

void MenuCmdKeysTest::defaults()
{
    MenuCmdKeys keys;
    // A new table starts empty; the built-in keys come only with resetToDefaults().
    QVERIFY(keys.assignmentList().isEmpty());
    QCOMPARE(keys.indexForAction(5), MenuCmdKeys::NoKey);
    keys.resetToDefaults();
    // (action, key) as the built-in table gives them.
    const QVector<QPair<int, QString>> expected = {
        {5, "Ctrl+N"},        {6, "Ctrl+O"},        {8, "Ctrl+W"},        {9, "Ctrl+Shift+W"},
        {10, "Ctrl+S"},       {14, "Ctrl+,"},       {17, "Ctrl+P"},       {20, "Ctrl+Q"},
        {28, "Ctrl+Z"},       {29, "Ctrl+Shift+Z"}, {30, "Ctrl+Z"},       {31, "Ctrl+Shift+Z"},
        {32, "Ctrl+X"},       {33, "Ctrl+Shift+X"}, {34, "Ctrl+C"},       {35, "Ctrl+Shift+C"},
        {36, "Ctrl+V"},       {37, "Ctrl+Shift+V"}, {38, "Ctrl+B"},       {39, "Ctrl+Shift+B"},
        {41, "Ctrl+Shift+F"}, {42, "Ctrl+Shift+G"}, {43, "Ctrl+A"},       {45, "Ctrl+Y"},
        {46, "Ctrl+E"},       {47, "Ctrl+D"},       {80, "Ctrl+T"},       {81, "Ctrl+I"},
        {82, "Ctrl+M"},       {101, "Ctrl+Shift+J"}, {103, "Ctrl+J"},     {107, "Ctrl+G"},
        {108, "Ctrl+K"},      {111, "Ctrl+/"},      {112, "Ctrl+\\"},     {113, "Ctrl+="},
        {114, "Ctrl+-"},      {123, "Ctrl+["},      {124, "Ctrl+]"},      {161, "Ctrl+1"},
        {165, "Ctrl+U"},      {170, "Ctrl+L"},      {173, "Ctrl+F"},      {181, "Ctrl+R"}};
    const QVector<QPair<int, int>> list = keys.assignmentList();
    QCOMPARE(list.size(), expected.size());
    // The list is ordered by action number. Two actions may share a key: 28 and 30 both have
    // Ctrl+Z.
    for (int i = 0; i < list.size(); ++i) {
        QCOMPARE(list.at(i).first, expected.at(i).first);
        QCOMPARE(keys.sequenceForIndex(list.at(i).second).toString(QKeySequence::PortableText),
                 expected.at(i).second);
    }
    QCOMPARE(keys.indexForAction(7), MenuCmdKeys::NoKey);
    QCOMPARE(app()->shortcutAssignments(), list);
}

void MenuCmdKeysTest::assignmentsReplaceAndList()
{
    MenuCmdKeys keys;
    keys.setAssignment(50, 3);
    keys.setAssignment(7, 4);
    // A second assignment for the same action replaces the first, so 50 is listed once with key 5,
    // and after 7 although it was set earlier.
    keys.setAssignment(50, 5);
    const QVector<QPair<int, int>> expected = {{7, 4}, {50, 5}};
    QCOMPARE(keys.assignmentList(), expected);
    keys.resetToDefaults();
    // Resetting discards earlier assignments instead of merging the defaults into them.
    QCOMPARE(keys.indexForAction(50), MenuCmdKeys::NoKey);
    // Ctrl+N: N is at position 13 counting from A as 0.
    QCOMPARE(keys.indexForAction(5), 13);

    // A replaced table is what the actions take.
    app()->setShortcutAssignments({{7, 4}, {5, MenuCmdKeys::NoKey}});
    // Index 4 is Ctrl+E, which the defaults give to action 46. That action is absent from the new
    // table, so it ends with no shortcut, just as action 5 does with an explicit NoKey.
    QCOMPARE(app()->action(7)->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    QVERIFY(app()->action(5)->shortcut().isEmpty());
    QVERIFY(app()->action(46)->shortcut().isEmpty());
}

void MenuCmdKeysTest::anEmptyListLeavesEveryCommandWithoutKey()
{
    app()->setShortcutAssignments(QHash<int, int>());
    for (auto it = app()->actions.cbegin(); it != app()->actions.cend(); ++it) {
        // Entries holding a null action are passed over.
        if (it.value())
            QVERIFY2(it.value()->shortcut().isEmpty(), qPrintable(QString::number(it.key())));
    }
}

ZP_TEST_MAIN(MenuCmdKeysTest)
#include "tst_MenuCmdKeys.moc"
