#include "platform/storage/compound_document.h"

#include "platform/storage/atomic_file.h"
#include "platform/storage/compound_file_codec.h"
#include "platform/storage/storage_error.h"

#include <QFile>

namespace {

// The eight bytes every compound file starts with.
constexpr char kSignature[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};

bool HasSignature(QByteArrayView head)
{
    return head.size() >= qsizetype(sizeof kSignature) &&
           head.first(sizeof kSignature) == QByteArrayView(kSignature, sizeof kSignature);
}

}  // namespace

CompoundDocument CompoundDocument::Create(const QString &fileName)
{
    CompoundDocument doc;
    doc.m_fileName = fileName;
    return doc;
}

CompoundDocument CompoundDocument::Open(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw E_Storage(QStringLiteral("Unable to open \"%1\": %2").arg(fileName, file.errorString()));
    if (file.size() > MaxFileSize)
        throw E_StorageCorrupt(QStringLiteral("\"%1\" is too large to be opened").arg(fileName));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw E_Storage(QStringLiteral("Unable to read \"%1\": %2").arg(fileName, file.errorString()));
    try {
        CompoundDocument doc = FromBytes(bytes);
        doc.m_fileName = fileName;
        return doc;
    } catch (const E_StorageCorrupt &e) {
        throw E_StorageCorrupt(QStringLiteral("\"%1\": %2").arg(fileName, e.Message()));
    }
}

CompoundDocument CompoundDocument::FromBytes(const QByteArray &bytes)
{
    if (!HasSignature(bytes))
        throw E_StorageCorrupt(QStringLiteral("Not a compound file"));
    CompoundDocument doc;
    DecodeCompoundFile(bytes, doc.m_root);
    return doc;
}

bool CompoundDocument::IsCompoundFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && HasSignature(file.read(sizeof kSignature));
}

bool CompoundDocument::IsCompoundData(const QByteArray &bytes)
{
    return HasSignature(bytes);
}

void CompoundDocument::Commit()
{
    if (m_fileName.isEmpty())
        throw E_StorageWrite(QStringLiteral("The compound document has no file to be written to"));
    SaveAs(m_fileName);
}

void CompoundDocument::SaveAs(const QString &fileName)
{
    WriteFileAtomically(fileName, [&](const ChunkWriter &write) { EncodeCompoundFile(m_root, write); });
    m_fileName = fileName;
}

QByteArray CompoundDocument::ToBytes() const
{
    QByteArray bytes;
    EncodeCompoundFile(m_root, [&](QByteArrayView piece) { bytes.append(piece); });
    return bytes;
}
