/*
 * Holds the fixed insert menu entries as one constant table and builds the entry list of a menu
 * from it on request. entries picks the rows of the wanted menu in table order, so moving a row
 * within its menu moves the entry on screen. Most functions leave their inserted text null and get
 * it from withParentheses, which can also serve names from outside the table. Nothing here changes
 * at run time, and each call builds a new list.
 */
#include "calc/FormulaMenuTable.h"

namespace {

// Inserted text null: the entry inserts its name followed by "()" with the
// cursor between the parentheses.
struct Row
{
    FormulaMenu menu;
    // Shown in the menu, and also the name that is inserted when insertText is null.
    const char *menuText;
    const char *insertText;
    // Used only with an insertText of its own; for null rows withParentheses sets -1, whatever
    // stands here.
    int cursorOffset;
};

// Short names that keep each table row on one line.
constexpr FormulaMenu Op = FormulaMenu::Operators;
constexpr FormulaMenu Fn = FormulaMenu::Functions;
constexpr FormulaMenu St = FormulaMenu::Statistics;
constexpr FormulaMenu Cf = FormulaMenu::CurveFits;
constexpr FormulaMenu Sp = FormulaMenu::Special;

// A single ampersand in a menu text marks a mnemonic, so the logical and
// is written with four to show two.
const Row kRows[] = {
    {Op, "(", "(", 0},
    {Op, ")", ")", 0},
    {Op, "^", "^", 0},
    {Op, "*", "*", 0},
    {Op, "/", "/", 0},
    {Op, "+", "+", 0},
    {Op, "-", "-", 0},
    {Op, "%", "%", 0},
    {Op, "!", "!", 0},
    {Op, "<", "<", 0},
    {Op, "<=", "<=", 0},
    {Op, ">", ">", 0},
    {Op, ">=", ">=", 0},
    {Op, "==", "==", 0},
    {Op, "!=", "!=", 0},
    {Op, "&&&&", "&&", 0},
    {Op, "||", "||", 0},
    {Op, "? :", "? :", 0},
    {Op, "=", "=", 0},
    {Op, "[]", "[]", -1},
    {Fn, "abs", nullptr, -1},
    {Fn, "cell", nullptr, -1},
    {Fn, "corr", nullptr, -1},
    {Fn, "cos", nullptr, -1},
    {Fn, "diff", nullptr, -1},
    {Fn, "erf", nullptr, -1},
    {Fn, "erfc", nullptr, -1},
    {Fn, "exp", nullptr, -1},
    {Fn, "fract", nullptr, -1},
    {Fn, "index", "index()", 0},
    {Fn, "inorm", nullptr, -1},
    {Fn, "int", nullptr, -1},
    {Fn, "invcos", nullptr, -1},
    {Fn, "invsin", nullptr, -1},
    {Fn, "invtan", nullptr, -1},
    {Fn, "ln", nullptr, -1},
    {Fn, "log", nullptr, -1},
    {Fn, "norm", nullptr, -1},
    {Fn, "pi", "pi", 0},
    {Fn, "ran", "ran()", 0},
    {Fn, "rsum", nullptr, -1},
    {Fn, "sin", nullptr, -1},
    {Fn, "sqrt", nullptr, -1},
    {Fn, "table", nullptr, -1},
    {Fn, "tan", nullptr, -1},
    {St, "cmin", nullptr, -1},
    {St, "cmax", nullptr, -1},
    {St, "csum", nullptr, -1},
    {St, "kurtosis", nullptr, -1},
    {St, "mean", nullptr, -1},
    {St, "median", nullptr, -1},
    {St, "npts", nullptr, -1},
    {St, "rms", nullptr, -1},
    {St, "skew", nullptr, -1},
    {St, "std", nullptr, -1},
    {St, "stderr", nullptr, -1},
    {St, "var", nullptr, -1},
    {Cf, "expr", nullptr, -1},
    {Cf, "gen", nullptr, -1},
    {Cf, "interp", nullptr, -1},
    {Cf, "lin", nullptr, -1},
    {Cf, "logr", nullptr, -1},
    {Cf, "poly", nullptr, -1},
    {Cf, "pow", nullptr, -1},
    {Cf, "smooth", nullptr, -1},
    {Cf, "spline", nullptr, -1},
    {Cf, "wgt", nullptr, -1},
    {Sp, "execute", nullptr, -1},
    {Sp, "macro", nullptr, -1},
    {Sp, "mask", nullptr, -1},
    {Sp, "name", nullptr, -1},
    {Sp, "script", nullptr, -1},
    {Sp, "unmask", nullptr, -1},
};

// MenuStrings of the menu titles, in menu-bar order.
const int kTitleNumbers[FormulaMenuCount] = {248, 249, 250, 251, 252, 253};

} // namespace

namespace FormulaMenuTable {

QVector<FormulaMenuEntry> entries(FormulaMenu menu)
{
    QVector<FormulaMenuEntry> out;
    for (const Row &row : kRows) {
        if (row.menu != menu)
            continue;
        const QString name = QString::fromLatin1(row.menuText);
        // A row with its own text is taken as it stands: index inserts "index()" with offset 0, so
        // the cursor ends up behind the brackets. A null row such as cos becomes "cos()" with
        // offset -1.
        if (row.insertText)
            out.append({name, QString::fromLatin1(row.insertText), row.cursorOffset});
        else
            out.append(withParentheses(name));
    }
    return out;
}

int titleNumber(FormulaMenu menu)
{
    // The enumerator's value is the index, so the numbers must stay in the order of FormulaMenu:
    // Operators gives 248 and Library, the sixth, gives 253.
    return kTitleNumbers[int(menu)];
}

FormulaMenuEntry withParentheses(const QString &name)
{
    // With "cos()", five characters long, -1 puts the cursor at position 4, just before the
    // closing bracket.
    return {name, name + QStringLiteral("()"), -1};
}

} // namespace FormulaMenuTable
