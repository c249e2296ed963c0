#include "core/FileTypes.h"

namespace {

const char *const kExtensions[] = {
    "txt", "csv", "dat", "yda", "ypc", "eqn", "ypl", "ysc", "yst", "yct", "xls",
    "xl3", "xl4", "xl5", "xl8", "xlsx", "pict", "pct", "eps", "epsf", "bmp", "gif",
    "jpg", "jpeg", "tif", "tiff", "png", "wmf", "emf", "svg", "pdf", "yprf",
};

} // namespace

FileTypes::FileTypes(QObject *parent)
    : QObject(parent)
{
    int kind = 0;
    for (const char *ext : kExtensions)
        m_texts.insert(kind++, tr(ext));
}

int FileTypes::kindOfExtension(const QString &extension, int defaultKind) const
{
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
        if (it.value() == extension)
            return it.key();
    return defaultKind;
}

bool FileTypes::isKnownExtension(const QString &extension) const
{
    return kindOfExtension(extension) != NoKind;
}
