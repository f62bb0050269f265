/*
 * Saves through QSaveFile, whose commit() is the one step that replaces the target. The overload
 * for a whole buffer passes its bytes as a single piece to the overload for produced pieces.
 */
#include "platform/storage/atomic_file.h"

#include "platform/storage/storage_error.h"

#include <QSaveFile>

namespace {

[[noreturn]] void Fail(const QString &fileName, const QString &reason)
{
    throw E_StorageWrite(QStringLiteral("Unable to write \"%1\": %2").arg(fileName, reason));
}

}  // namespace

bool OpenForAtomicSave(QSaveFile &file)
{
    file.setDirectWriteFallback(false);
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void WriteFileAtomically(const QString &fileName, QByteArrayView bytes)
{
    WriteFileAtomically(fileName, [&](const ChunkWriter &write) { write(bytes); });
}

void WriteFileAtomically(const QString &fileName, const std::function<void(const ChunkWriter &)> &produce)
{
    QSaveFile file(fileName);
    if (!OpenForAtomicSave(file))
        Fail(fileName, file.errorString());
    bool ok = true;
    produce([&](QByteArrayView piece) {
        // A short count is a failure too. After the first one later pieces are dropped, while
        // produce still runs to its end.
        if (ok && !piece.isEmpty() && file.write(piece.data(), piece.size()) != piece.size())
            ok = false;
    });
    if (!ok) {
        // Taken first because cancelWriting sets an error text of its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        Fail(fileName, reason);
    }
    if (!file.commit())
        Fail(fileName, file.errorString());
}
