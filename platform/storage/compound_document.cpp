/*
 * Moves a document between its in-memory tree and the bytes of a compound file, leaving the format
 * to the codec and the disk write to WriteFileAtomically. Open reads the file and hands its bytes
 * to FromBytes; Commit is SaveAs to the remembered name, and ToBytes encodes without a file. Each
 * path checks sizes against one process-wide limit, before decoding on the way in and both before
 * and after encoding on the way out.
 */
#include "platform/storage/compound_document.h"

#include "platform/storage/atomic_file.h"
#include "platform/storage/compound_file_codec.h"
#include "platform/storage/storage_error.h"

#include <QFile>

#include <atomic>

namespace {

std::atomic<qint64> g_sizeLimit{CompoundDocument::MaxFileSize};

// The eight bytes every compound file starts with.
constexpr char kSignature[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};

bool HasSignature(QByteArrayView head)
{
    // The length is tested first because first() requires that many bytes; a file of five bytes is
    // simply no compound file.
    return head.size() >= qsizetype(sizeof kSignature) &&
           head.first(sizeof kSignature) == QByteArrayView(kSignature, sizeof kSignature);
}

// Every stream's bytes take their own blocks of the file, so their sum is a lower bound of the
// file's size, known before anything is encoded.
qint64 StreamBytes(const Storage &storage)
{
    // Walks the tree depth first: streams of 100 and 50 bytes beside a storage holding one of 30
    // give 180. Directory entries and block padding are not counted.
    qint64 total = 0;
    for (const QString &name : storage.StreamNames())
        total += storage.OpenStream(name).Size();
    for (const QString &name : storage.StorageNames())
        total += StreamBytes(storage.OpenStorage(name));
    return total;
}

// what: the file name in quotes, or a description of the document when it has none.
void CheckSizeToWrite(qint64 bytes, const QString &what)
{
    const qint64 limit = CompoundDocument::SizeLimit();
    // A size equal to the limit still passes.
    if (bytes > limit)
        throw E_StorageWrite(QStringLiteral("Unable to save %1: it would take more than %2 bytes, "
                                            "the most a compound file may hold")
                                 .arg(what)
                                 .arg(limit));
}

void CheckSizeToRead(qint64 bytes, const QString &what)
{
    const qint64 limit = CompoundDocument::SizeLimit();
    if (bytes > limit)
        throw E_StorageCorrupt(QStringLiteral("%1 is too large to be opened: %2 bytes, more than the %3 "
                                              "a compound file may hold")
                                   .arg(what)
                                   .arg(bytes)
                                   .arg(limit));
}

QString Quoted(const QString &fileName)
{
    return u'"' + fileName + u'"';
}

}  // namespace

qint64 CompoundDocument::SizeLimit()
{
    return g_sizeLimit.load(std::memory_order_relaxed);
}

// exchange installs the new limit and returns the old one in a single step.
CompoundDocument::ScopedSizeLimit::ScopedSizeLimit(qint64 bytes) : m_previous(g_sizeLimit.exchange(bytes)) {}

CompoundDocument::ScopedSizeLimit::~ScopedSizeLimit()
{
    g_sizeLimit.store(m_previous);
}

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
    // Comes before readAll so that an oversized file is never loaded.
    CheckSizeToRead(file.size(), Quoted(fileName));
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got when a read fails, so only error() tells a partial result
    // from a complete one.
    if (file.error() != QFileDevice::NoError)
        throw E_Storage(QStringLiteral("Unable to read \"%1\": %2").arg(fileName, file.errorString()));
    try {
        CompoundDocument doc = FromBytes(bytes);
        doc.m_fileName = fileName;
        return doc;
    } catch (const E_StorageCorrupt &e) {
        // FromBytes does not know the file name, so it is put in front here. Other exceptions pass
        // through unchanged.
        throw E_StorageCorrupt(QStringLiteral("\"%1\": %2").arg(fileName, e.Message()));
    }
}

CompoundDocument CompoundDocument::FromBytes(const QByteArray &bytes)
{
    // Tested ahead of the size, so large data of another kind is reported as not being a compound
    // file.
    if (!HasSignature(bytes))
        throw E_StorageCorrupt(QStringLiteral("Not a compound file"));
    CheckSizeToRead(bytes.size(), QStringLiteral("The compound file"));
    CompoundDocument doc;
    // Decodes into a local document; if this throws, the caller gets no half-filled tree.
    DecodeCompoundFile(bytes, doc.m_root);
    return doc;
}

bool CompoundDocument::IsCompoundFile(const QString &fileName)
{
    QFile file(fileName);
    // A file that cannot be opened gives false without a read, and no more than the eight
    // signature bytes are asked for.
    return file.open(QIODevice::ReadOnly) && HasSignature(file.read(sizeof kSignature));
}

bool CompoundDocument::IsCompoundData(const QByteArray &bytes)
{
    return HasSignature(bytes);
}

void CompoundDocument::Commit()
{
    // True for documents made by the default constructor or FromBytes, until a SaveAs gives them a
    // name.
    if (m_fileName.isEmpty())
        throw E_StorageWrite(QStringLiteral("The compound document has no file to be written to"));
    SaveAs(m_fileName);
}

void CompoundDocument::SaveAs(const QString &fileName)
{
    // The first check spares encoding a document that cannot fit; the second sees the exact
    // size, still before the target's folder is touched.
    CheckSizeToWrite(StreamBytes(m_root), Quoted(fileName));
    EncodeCompoundFile(m_root, [&](QByteArrayView file) {
        CheckSizeToWrite(file.size(), Quoted(fileName));
        WriteFileAtomically(fileName, file);
    });
    // Reached only when nothing above threw, so after a failed SaveAs a Commit still goes to the
    // earlier file.
    m_fileName = fileName;
}

QByteArray CompoundDocument::ToBytes() const
{
    const QString what = QStringLiteral("the compound file");
    CheckSizeToWrite(StreamBytes(m_root), what);
    QByteArray bytes;
    EncodeCompoundFile(m_root, [&](QByteArrayView file) {
        CheckSizeToWrite(file.size(), what);
        // Copies the bytes, because the view points into the encoder's buffer, which is released
        // when EncodeCompoundFile returns.
        bytes = file.toByteArray();
    });
    return bytes;
}
