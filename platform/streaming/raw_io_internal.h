#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Reads exactly size bytes into out. On a random-access device the size is checked against
// the bytes left before anything is allocated; on a sequential one memory grows only with
// the bytes that really arrive. Returns the reason of a failure, or an empty text.
QString ReadExactly(QIODevice &device, qint64 size, QByteArray &out);

// Why count items of at least minBytesEach bytes cannot follow, or an empty text (also on
// sequential devices, where the bytes left are unknown).
QString CountError(const QIODevice &device, qint64 count, qint64 minBytesEach);
