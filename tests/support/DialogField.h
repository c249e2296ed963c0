#pragma once

#include <QLatin1String>
#include <QWidget>
#include <QtGlobal>

// A dialog's child by its object name; says which one is missing, so that
// a renamed control fails with its name rather than a null dereference.
template <class T>
T *field(QWidget *dialog, const char *name)
{
    T *w = dialog->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("no %s", name);
    return w;
}
