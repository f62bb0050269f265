#pragma once

// With the environment variable CQ_BENCH_DUMP naming a folder, a benchmark writes the data it
// generated there, for bench/compare_numpy.py to time numpy on the same events: raw arrays in
// the machine's byte order, "<name>.<type>" (u8, u16, i32, u64, f64), and "<name>.txt" for
// small descriptions (one "key value..." per line).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace numpy_dump
{

inline QString Folder()
{
    return QString::fromLocal8Bit(qgetenv("CQ_BENCH_DUMP"));
}

inline bool Wanted()
{
    return !Folder().isEmpty();
}

inline void Write(const QString &name, const void *data, size_t bytes)
{
    if (!Wanted())
        return;
    QDir().mkpath(Folder());
    QFile file(QDir(Folder()).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(static_cast<const char *>(data), qint64(bytes)) != qint64(bytes))
        std::fprintf(stderr, "could not write %s\n", qPrintable(file.fileName()));
}

template <class T>
void Array(const QString &name, const char *type, const T *data, size_t count)
{
    Write(name + QLatin1Char('.') + QLatin1String(type), data, count * sizeof(T));
}

inline void Text(const QString &name, const std::string &text)
{
    Write(name + QStringLiteral(".txt"), text.data(), text.size());
}

} // namespace numpy_dump
