#pragma once

#include <QString>

// Two texts, such as a name and its definition.
struct StringPair
{
    StringPair() = default;
    StringPair(const QString &first, const QString &second)
        : first(first), second(second)
    {
    }

    QString first;
    QString second;
};
