/*
 * Generates repeatable test bytes and moves whole files between memory and disk, each QFile
 * closing as it leaves scope.
 */
#include "support/byte_fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

QByteArray PseudoRandomBytes(int size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Xorshift never leaves a zero state, so the constant keeps seed 0 from yielding nothing but
    // zeros.
    quint32 x = 2463534242u + quint32(seed);  // xorshift32
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = char(x);
    }
    return bytes;
}

QByteArray ReadWholeFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}
