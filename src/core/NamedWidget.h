#pragma once

#include <QLatin1String>
#include <QObject>

// Gives a new widget or object of a dialog's form its object name, by which
// tests and style sheets find it, and hands it back.
template <class T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}
