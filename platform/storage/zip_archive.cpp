/*
 * Wraps one libzip handle that lives from the constructor to Close, or to the destructor, which
 * drops changes that were not closed. Add only registers bytes with libzip and keeps them in
 * m_added, by entry index, until Close writes the archive; reads of those entries are answered
 * from there. Other reads go through ReadEntry, which hands out the data in pieces and checks its
 * length against the declared size. Once Close has given up the handle, whether or not writing
 * succeeded, CheckOpen refuses further work.
 */
#include "platform/storage/zip_archive.h"

#include "platform/storage/atomic_file.h"
#include "platform/storage/storage_error.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

#include <climits>

namespace {

// The end-of-central-directory record of an archive without entries.
constexpr char kEmptyArchive[22] = {'P', 'K', '\x05', '\x06'};

constexpr qint64 kReadPiece = 64 * 1024;
// What Read reserves up front at most; beyond it the buffer grows with the bytes really read.
constexpr qint64 kMaxReserve = 64 << 20;
// Entries are deflated at zlib's fastest level. libzip's default, zlib's best level, takes
// dozens of times as long on the repetitive bytes of pictures and object streams (seconds
// for a large layout) to make them at most about 40 % smaller.
constexpr zip_uint32_t kDeflateLevel = 1;

QString LibzipError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the error object, so it is copied before zip_error_fini releases it.
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

}  // namespace

ZipArchive::ZipArchive(const QString &fileName, Mode mode) : m_fileName(fileName)
{
    // libzip creates a missing archive only on Close; a folder that is not there would
    // otherwise go unnoticed until all the work of filling the archive was done.
    if (!QFileInfo(fileName).absoluteDir().exists())
        throw E_ZipArchive(QStringLiteral("Unable to open the archive \"%1\": the folder does not exist").arg(fileName));
    // Any mode but CreateNew opens an existing archive with its entries, or starts a new one when
    // there is no file.
    const int flags = ZIP_CREATE | (mode == Mode::CreateNew ? ZIP_TRUNCATE : 0);
    int code = 0;
    m_zip = zip_open(QFile::encodeName(fileName).constData(), flags, &code);
    // There is no handle to ask for the reason here, so it comes from code.
    if (!m_zip)
        throw E_ZipArchive(QStringLiteral("Unable to open the archive \"%1\": %2").arg(fileName, LibzipError(code)));
}

ZipArchive::~ZipArchive()
{
    if (m_zip)
        zip_discard(m_zip);
}

void ZipArchive::Fail(const QString &what) const
{
    // The reason is read from the open handle, so Fail has to run before the handle is discarded.
    const QString reason = m_zip ? QString::fromUtf8(zip_strerror(m_zip)) : QString();
    throw E_ZipArchive(QStringLiteral("Archive \"%1\": %2%3")
                           .arg(m_fileName, what, reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason)));
}

void ZipArchive::CheckOpen() const
{
    if (!m_zip)
        throw E_ZipArchive(QStringLiteral("Archive \"%1\" is closed").arg(m_fileName));
}

int ZipArchive::Count() const
{
    CheckOpen();
    const zip_int64_t n = zip_get_num_entries(m_zip, 0);
    return n < 0 ? 0 : int(std::min<zip_int64_t>(n, INT_MAX));
}

int ZipArchive::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw E_ZipArchive(QStringLiteral("Archive \"%1\" has no entry %2").arg(m_fileName).arg(index));
    return index;
}

QString ZipArchive::EntryName(int index) const
{
    const char *name = zip_get_name(m_zip, zip_uint64_t(CheckIndex(index)), 0);
    return name ? QString::fromUtf8(name) : QString();
}

int ZipArchive::FindEntry(const QString &name) const
{
    CheckOpen();
    const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
    return index < 0 || index > INT_MAX ? -1 : int(index);
}

// consume may have received pieces before a damaged or truncated entry throws, so what it gathered
// counts only once this method returns. A piece read from the file is valid only during the call,
// since the next read overwrites it.
void ZipArchive::ReadEntry(int index, const std::function<void(QByteArrayView)> &consume) const
{
    CheckIndex(index);
    if (auto added = m_added.find(index); added != m_added.end()) {
        consume(added->second);
        return;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        Fail(QStringLiteral("entry %1 cannot be read").arg(index));
    const QString name = QString::fromUtf8(stat.name ? stat.name : "");
    // The declared size is outside input: it bounds what we accept, never what we allocate.
    if (stat.size > zip_uint64_t(m_maxEntrySize))
        Fail(QStringLiteral("entry \"%1\" is too large").arg(name));
    zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        Fail(QStringLiteral("entry \"%1\" cannot be opened").arg(name));
    // Closes the entry on every way out, also when Fail or consume throws.
    std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> closer(file, &zip_fclose);
    QByteArray piece(kReadPiece, Qt::Uninitialized);
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(file, piece.data(), zip_uint64_t(piece.size()));
        if (n < 0)
            Fail(QStringLiteral("entry \"%1\" is damaged: %2").arg(name, QString::fromUtf8(zip_file_strerror(file))));
        if (n == 0)
            break;
        total += zip_uint64_t(n);
        // Checked before the piece is handed on, so consume never gets more than the declared
        // size: with 100 bytes declared, a read that brings the total to 101 throws first.
        if (total > stat.size)
            Fail(QStringLiteral("entry \"%1\" holds more data than its size says").arg(name));
        consume(QByteArrayView(piece.constData(), qsizetype(n)));
    }
    if (total != stat.size)
        Fail(QStringLiteral("entry \"%1\" is truncated").arg(name));
}

QByteArray ZipArchive::Read(int index) const
{
    CheckIndex(index);
    if (auto added = m_added.find(index); added != m_added.end())
        return added->second;
    QByteArray bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // A failure here only leaves out the reservation; ReadEntry asks again and throws. An entry of
    // 200 MiB reserves at most 64 MiB and grows from there.
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
        bytes.reserve(qsizetype(std::min<zip_uint64_t>(stat.size, std::min(kMaxReserve, m_maxEntrySize))));
    ReadEntry(index, [&](QByteArrayView piece) { bytes.append(piece); });
    return bytes;
}

QByteArray ZipArchive::Read(const QString &name) const
{
    const int index = FindEntry(name);
    if (index < 0)
        throw E_ZipArchive(QStringLiteral("Archive \"%1\" has no entry \"%2\"").arg(m_fileName, name));
    return Read(index);
}

void ZipArchive::ReadInto(int index, QIODevice &target) const
{
    // A short write counts as a failure; the bytes already written stay in target.
    ReadEntry(index, [&](QByteArrayView piece) {
        if (target.write(piece.data(), piece.size()) != piece.size())
            throw E_ZipArchive(QStringLiteral("Unable to copy an entry of \"%1\": %2").arg(m_fileName, target.errorString()));
    });
}

std::unique_ptr<QIODevice> ZipArchive::OpenEntry(const QString &name) const
{
    auto buffer = std::make_unique<QBuffer>();
    // The buffer holds the bytes itself, so the device can outlive the archive.
    buffer->setData(Read(name));
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

void ZipArchive::Add(const QString &name, const QByteArray &data)
{
    CheckOpen();
    QByteArray kept = data;
    kept.detach();  // libzip reads the bytes only on Close; they must be ours until then
    zip_source_t *source = zip_source_buffer(m_zip, kept.constData(), zip_uint64_t(kept.size()), 0);
    if (!source)
        Fail(QStringLiteral("entry \"%1\" cannot be added").arg(name));
    const QByteArray utf8 = name.toUtf8();
    int index = FindEntry(name);
    // The lookup ignores case: adding "A.xml" to an archive with "a.xml" replaces that entry, and
    // the rename below gives it the new spelling.
    if (index >= 0) {
        if (zip_file_replace(m_zip, zip_uint64_t(index), source, 0) != 0) {
            // libzip takes over the source only on success, so after a failed replacement it is
            // freed here.
            zip_source_free(source);
            Fail(QStringLiteral("entry \"%1\" cannot be replaced").arg(name));
        }
        if (EntryName(index) != name)
            zip_file_rename(m_zip, zip_uint64_t(index), utf8.constData(), ZIP_FL_ENC_UTF_8);
    } else {
        const zip_int64_t added = zip_file_add(m_zip, utf8.constData(), source, ZIP_FL_ENC_UTF_8);
        if (added < 0 || added > INT_MAX) {
            zip_source_free(source);
            Fail(QStringLiteral("entry \"%1\" cannot be added").arg(name));
        }
        index = int(added);
    }
    // Moving keeps the heap block, so the pointer given to libzip stays valid. The bytes of an
    // earlier addition are released only now, once its replacement has succeeded. Storing comes
    // before the compression call, so the entry still has its bytes if that call fails.
    m_added[index] = std::move(kept);
    if (zip_set_file_compression(m_zip, zip_uint64_t(index), ZIP_CM_DEFLATE, kDeflateLevel) != 0)
        Fail(QStringLiteral("entry \"%1\" cannot be added").arg(name));
}

void ZipArchive::Add(const QString &name, QIODevice &source)
{
    Add(name, source.readAll());
}

void ZipArchive::Close()
{
    CheckOpen();
    if (Count() == 0) {
        // libzip removes an archive left without entries instead of writing it.
        zip_discard(m_zip);
        m_zip = nullptr;
        m_added.clear();
        try {
            WriteFileAtomically(m_fileName, QByteArrayView(kEmptyArchive, sizeof kEmptyArchive));
        } catch (const Exception &e) {
            throw E_ZipArchive(e.Message());
        }
        return;
    }
    if (zip_close(m_zip) != 0) {
        // A failed zip_close leaves the handle open, so it can still give the reason and has to be
        // discarded. The additions are lost, and a second Close throws.
        const QString reason = QString::fromUtf8(zip_strerror(m_zip));
        zip_discard(m_zip);
        m_zip = nullptr;
        m_added.clear();
        throw E_ZipArchive(QStringLiteral("Unable to write the archive \"%1\": %2").arg(m_fileName, reason));
    }
    // zip_close has freed the handle, and the null keeps the destructor from discarding it again.
    // The kept bytes can go only now, because zip_close reads them.
    m_zip = nullptr;
    m_added.clear();
}
