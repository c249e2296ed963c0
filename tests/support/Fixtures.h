#pragma once

#include <QByteArray>
#include <QString>

// Golden files written at build time by the committed scripts in
// tests/<folder>/fixtures, independently of the program's own code.
QString fixturePath(const QString &folder, const QString &name);
// The bytes of a fixture; fails the running test when the file is missing.
QByteArray fixtureBytes(const QString &folder, const QString &name);
// A file of the source tree, relative to its root.
QString sourcePath(const QString &relative);
