#pragma once

#include <QByteArray>

class QWidget;

// Dialogs remember where the user last accepted them for as long as the
// program runs (never in a file, so every run starts at the default
// places). The geometry is kept per dialog class, by class name: a dialog
// restores it in its constructor and saves it when it is accepted;
// rejecting saves nothing.
class DialogGeometry
{
public:
    // Restores the geometry saved for the dialog's class; nothing when
    // none was saved.
    static void restore(QWidget *dialog);
    static void save(const QWidget *dialog);

    static void restore(QWidget *dialog, const char *className);
    static void save(const QWidget *dialog, const char *className);
    // The bytes saved for a class; empty when none.
    static QByteArray saved(const char *className);
    // Forgets every saved geometry.
    static void clear();
};
