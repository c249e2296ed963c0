#pragma once

#include <QString>

// The pieces of reading the program's command line: the two switches,
// which count only as the first argument after the program path, and the
// clean-up of a document path.
class CommandLine
{
public:
    enum Switch { NoSwitch, Print, Ole };

    // "/p" (print the documents) or "/OLE" (started by the embedding
    // server), compared without regard to case.
    static Switch switchOf(const QString &argument);
    // Without its double quotes and without one pair of enclosing single
    // quotes.
    static QString cleanPath(const QString &argument);
    // The cleaned path as the absolute path of the existing file it names;
    // empty when it names none.
    static QString longPathFromArgument(const QString &argument);
};
