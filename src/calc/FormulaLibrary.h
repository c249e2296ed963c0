#pragma once

#include <QString>

// The resource path of the built-in formula macro library.
extern const char *const DefaultFormulaLibraryPath;

// The built-in formula macro library: the text a new user starts with.
QString defaultFormulaLibraryText();
