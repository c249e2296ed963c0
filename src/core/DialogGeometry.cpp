/*
 * Keeps window geometries in one table for the whole process, shared by the restoring and saving
 * calls and keyed by class name, so dialogs of one class share an entry and the last save wins.
 */
#include "core/DialogGeometry.h"

#include <QHash>
#include <QWidget>

namespace {

QHash<QByteArray, QByteArray> &store()
{
    static QHash<QByteArray, QByteArray> geometries;
    return geometries;
}

} // namespace

void DialogGeometry::restore(QWidget *dialog)
{
    // The name comes from the meta-object, so a subclass without Q_OBJECT shares its base's entry.
    if (dialog)
        restore(dialog, dialog->metaObject()->className());
}

void DialogGeometry::save(const QWidget *dialog)
{
    if (dialog)
        save(dialog, dialog->metaObject()->className());
}

void DialogGeometry::restore(QWidget *dialog, const char *className)
{
    if (!dialog)
        return;
    const QByteArray bytes = saved(className);
    if (!bytes.isEmpty())
        dialog->restoreGeometry(bytes);
}

void DialogGeometry::save(const QWidget *dialog, const char *className)
{
    if (dialog)
        store().insert(QByteArray(className), dialog->saveGeometry());
}

QByteArray DialogGeometry::saved(const char *className)
{
    return store().value(QByteArray(className));
}

void DialogGeometry::clear()
{
    store().clear();
}
