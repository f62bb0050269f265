#pragma once

#include <QByteArray>
#include <QString>

// Reproducible bytes that do not compress, different for each seed.
QByteArray PseudoRandomBytes(int size, int seed);

// The whole file, or empty when it cannot be read.
QByteArray ReadWholeFile(const QString &path);
// Writes bytes as the whole file; a failure fails the calling test.
void WriteWholeFile(const QString &path, const QByteArray &bytes);
