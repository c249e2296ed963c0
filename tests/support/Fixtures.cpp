/*
 * Builds file paths from two directories fixed at compile time.
 */
#include "support/Fixtures.h"

#include <QFile>
#include <QTest>

QString fixturePath(const QString &folder, const QString &name)
{
    return QStringLiteral(ZP_FIXTURE_DIR) + QLatin1Char('/') + folder + QLatin1Char('/') + name;
}

QByteArray fixtureBytes(const QString &folder, const QString &name)
{
    QFile file(fixturePath(folder, name));
    if (!file.open(QIODevice::ReadOnly)) {
        // qFail records the failure but does not leave the test function, so the caller carries on
        // with the empty array returned below.
        QTest::qFail(qPrintable(QStringLiteral("missing fixture ") + file.fileName()), __FILE__, __LINE__);
        return QByteArray();
    }
    return file.readAll();
}

QString sourcePath(const QString &relative)
{
    return QStringLiteral(ZP_SOURCE_DIR) + QLatin1Char('/') + relative;
}
