/*
 * Forwards fit-result queries and clearing to the data window, choosing at compile time between
 * its own members and do-nothing fallbacks. The public functions check window and column first.
 */
#include "app/DataWindowFits.h"

#include "datawindow/DataWindow.h"

namespace {

// Chosen when W has the member (the int argument prefers these overloads).
template <typename W>
auto hasFits(W *w, int column, int) -> decltype(bool(w->columnHasFitResults(column)))
{
    return w->columnHasFitResults(column);
}

// The literal 0 needs a conversion to long, so this one loses whenever the int overload is viable.
template <typename W>
bool hasFits(W *, int, long)
{
    return false;
}

template <typename W>
auto clearFits(W *w, int column, bool removeDrawnItems, int)
    -> decltype(w->clearColumnFitResults(column, removeDrawnItems), void())
{
    w->clearColumnFitResults(column, removeDrawnItems);
}

template <typename W>
void clearFits(W *, int, bool, long)
{
}

} // namespace

bool columnHasFitResults(DataWindow *window, int column)
{
    return window && column >= 0 && column < window->columnCount() && hasFits(window, column, 0);
}

void clearColumnFitResults(DataWindow *window, int column, bool removeDrawnItems)
{
    if (window && column >= 0 && column < window->columnCount())
        clearFits(window, column, removeDrawnItems, 0);
}

void clearAllColumnFitResults(DataWindow *window, bool removeDrawnItems)
{
    if (!window)
        return;
    for (int j = 0; j < window->columnCount(); ++j) {
        if (columnHasFitResults(window, j))
            clearColumnFitResults(window, j, removeDrawnItems);
    }
}
