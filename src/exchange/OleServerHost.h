#pragma once

#include <QString>

class WindowBase;

// What the embedding bridge asks of the application beyond the shell's
// window register: making a new plot, bringing an item's window forward,
// and the program's folder, where the server program lies.
class OleServerHost
{
public:
    virtual ~OleServerHost();

    // A new Text plot in a new plot window, not shown; its window id or -1.
    virtual int newTextPlotWindow() = 0;
    // Shows and activates the window and brings the program forward.
    virtual void showItemWindow(WindowBase *window) = 0;
    virtual QString programFolder() const = 0;
    // Tells the user of something the bridge ran into, without waiting for
    // an answer; a later notice takes the place of the one before.
    virtual void showNotice(const QString &text);
};
