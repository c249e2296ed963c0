#include "calc/FormulaLibrary.h"

#include <QFile>

const char *const DefaultFormulaLibraryPath = ":/default_files/resources/defaults/FormulaLibrary.txt";

QString defaultFormulaLibraryText()
{
    // The resource lives in a static library: register it before the
    // first read.
    static const bool registered = [] {
        Q_INIT_RESOURCE(FormulaLibrary);
        return true;
    }();
    Q_UNUSED(registered);
    QFile file(QString::fromLatin1(DefaultFormulaLibraryPath));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
