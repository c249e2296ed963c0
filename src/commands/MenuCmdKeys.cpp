#include "commands/MenuCmdKeys.h"

#include <algorithm>

namespace {

// The keys of every modifier group, in pool order.
const char *const kKeys[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
                             "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3",
                             "4", "5", "6", "7", "8", "9", "[", "]", "-", "+", "=", "\\", "/", ","};
constexpr int KeysPerGroup = int(sizeof kKeys / sizeof kKeys[0]);

// The modifier groups and the first index of each; the Ctrl+Alt group
// steps over index 122.
struct Group
{
    const char *modifiers;
    int firstIndex;
};
const Group kGroups[] = {{"Ctrl+", 0}, {"Ctrl+Shift+", 44}, {"Ctrl+Alt+", 88}, {"Ctrl+Alt+Shift+", 133}};

// The default assignments: action number, pool index.
const int kDefaults[][2] = {
    {5, 13},    // New: Ctrl+N
    {6, 14},    // Open...: Ctrl+O
    {8, 22},    // Close: Ctrl+W
    {9, 66},    // Close/NoSave: Ctrl+Shift+W
    {10, 18},   // Save: Ctrl+S
    {14, 43},   // Preferences...: Ctrl+,
    {17, 15},   // Print...: Ctrl+P
    {20, 16},   // Exit: Ctrl+Q
    {28, 25},   // Undo (undo group): Ctrl+Z
    {30, 25},   // Undo (text editor): Ctrl+Z
    {29, 69},   // Redo (undo group): Ctrl+Shift+Z
    {31, 69},   // Redo (text editor): Ctrl+Shift+Z
    {32, 23},   // Cut: Ctrl+X
    {33, 67},   // Cut w/Titles: Ctrl+Shift+X
    {34, 2},    // Copy: Ctrl+C
    {35, 46},   // Copy w/Titles: Ctrl+Shift+C
    {36, 21},   // Paste: Ctrl+V
    {37, 65},   // Paste w/Titles: Ctrl+Shift+V
    {38, 1},    // Clear: Ctrl+B
    {39, 45},   // Clear w/Titles: Ctrl+Shift+B
    {41, 49},   // Find...: Ctrl+Shift+F
    {42, 50},   // Find Again: Ctrl+Shift+G
    {43, 0},    // Select All: Ctrl+A
    {45, 24},   // Clear Data: Ctrl+Y
    {46, 4},    // Edit Text...: Ctrl+E
    {47, 3},    // repeat the last gallery command: Ctrl+D
    {80, 19},   // Axis Options...: Ctrl+T
    {81, 8},    // Plot Options...: Ctrl+I
    {82, 12},   // Variable Settings...: Ctrl+M
    {101, 53},  // Insert Column: Ctrl+Shift+J
    {103, 9},   // Insert Row: Ctrl+J
    {107, 6},   // Go To Cell...: Ctrl+G
    {108, 10},  // Column Formatting: Ctrl+K
    {111, 42},  // Ascending Sort...: Ctrl+/
    {112, 41},  // Descending Sort...: Ctrl+\ (backslash)
    {113, 40},  // Create Series...: Ctrl+=
    {114, 38},  // Transpose: Ctrl+-
    {123, 36},  // Mask: Ctrl+[
    {124, 37},  // Unmask: Ctrl+]
    {161, 27},  // first plot of Layout > Select Plot: Ctrl+1
    {165, 20},  // first window of Windows > Hide Window: Ctrl+U
    {170, 11},  // Windows > Show Layout: Ctrl+L
    {173, 5},   // Formula Entry: Ctrl+F
    {181, 17},  // Rename...: Ctrl+R
};

} // namespace

MenuCmdKeys::MenuCmdKeys(QObject *parent)
    : QObject(parent)
{
    m_keyPool.reserve(NoKey + 1);
    for (const Group &g : kGroups) {
        for (int k = 0; k < KeysPerGroup; ++k) {
            int index = g.firstIndex + k;
            if (g.firstIndex == 88 && index >= UnusedKey)
                ++index;
            // The texts are translatable so that a translation can name
            // the keys as its keyboards do.
            const QString text = tr(qPrintable(QLatin1String(g.modifiers) + QLatin1String(kKeys[k])));
            m_keyPool.insert(index, QKeySequence(text, QKeySequence::NativeText));
        }
    }
}

MenuCmdKeys::~MenuCmdKeys() = default;

QKeySequence MenuCmdKeys::sequenceForIndex(int index) const
{
    return m_keyPool.value(index);
}

int MenuCmdKeys::indexForAction(int action) const
{
    return m_assignments.value(action, NoKey);
}

int MenuCmdKeys::indexForSequence(const QKeySequence &sequence) const
{
    if (sequence.isEmpty())
        return NoKey;
    for (auto it = m_keyPool.cbegin(); it != m_keyPool.cend(); ++it) {
        if (it.value() == sequence)
            return it.key();
    }
    return NoKey;
}

QVector<QPair<int, int>> MenuCmdKeys::assignmentList() const
{
    QVector<QPair<int, int>> out;
    out.reserve(m_assignments.size());
    for (auto it = m_assignments.cbegin(); it != m_assignments.cend(); ++it)
        out.append(qMakePair(it.key(), it.value()));
    // A fixed order, so that the preferences file comes out the same each time.
    std::sort(out.begin(), out.end());
    return out;
}

void MenuCmdKeys::setAssignment(int action, int index)
{
    m_assignments.insert(action, index);
}

void MenuCmdKeys::setAssignments(const QHash<int, int> &assignments)
{
    m_assignments = assignments;
}

void MenuCmdKeys::resetToDefaults()
{
    m_assignments.clear();
    for (const auto &d : kDefaults)
        m_assignments.insert(d[0], d[1]);
}
