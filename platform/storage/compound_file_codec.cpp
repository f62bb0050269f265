#include "platform/storage/compound_file_codec.h"

#include "platform/storage/storage_error.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <mutex>

namespace {

// Deeper trees than this are taken for a damaged directory (real documents nest a handful of
// levels); it also keeps the recursion below off the end of the stack.
constexpr int kMaxDepth = 64;
// A directory entry of a compound file takes 128 bytes.
constexpr qint64 kDirectoryEntrySize = 128;

// libgsf reports damage it finds (a bad block number, a size larger than the file) as log
// warnings and skips what it could not read. While a file is decoded or encoded those reports
// are caught here instead of going to the terminal, and the first one fails the operation:
// a partly read document is never taken for the whole.
thread_local QString *t_gsfComplaint = nullptr;

void CatchGsfLog(const gchar *domain, GLogLevelFlags level, const gchar *message, gpointer)
{
    if (t_gsfComplaint && (level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL))) {
        if (t_gsfComplaint->isEmpty())
            *t_gsfComplaint = QString::fromUtf8(message ? message : "unknown error");
        return;
    }
    g_log_default_handler(domain, level, message, nullptr);
}

void InitGsf()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gsf_init();
        const auto levels = GLogLevelFlags(G_LOG_LEVEL_MASK & ~G_LOG_LEVEL_ERROR);
        // Parts of libgsf log without a domain; outside our calls those messages go on to
        // the default handler as before.
        for (const char *domain : {static_cast<const char *>(nullptr), "libgsf", "libgsf:msole"})
            g_log_set_handler(domain, levels, &CatchGsfLog, nullptr);
    });
}

class GsfComplaints
{
public:
    GsfComplaints() : m_previous(t_gsfComplaint) { t_gsfComplaint = &m_text; }
    ~GsfComplaints() { t_gsfComplaint = m_previous; }
    GsfComplaints(const GsfComplaints &) = delete;
    GsfComplaints &operator=(const GsfComplaints &) = delete;
    const QString &Text() const { return m_text; }

private:
    QString m_text;
    QString *m_previous;
};

template <typename T>
struct GObjectRef
{
    T *p = nullptr;
    explicit GObjectRef(T *object) : p(object) {}
    ~GObjectRef()
    {
        if (p)
            g_object_unref(p);
    }
    GObjectRef(const GObjectRef &) = delete;
    GObjectRef &operator=(const GObjectRef &) = delete;
};

[[noreturn]] void Corrupt(const QString &what)
{
    throw E_StorageCorrupt(QStringLiteral("Not a valid compound file: %1").arg(what));
}

}  // namespace

// Reads the tree element by element. Everything a damaged file declares is checked against
// the input before it is allocated: in a sound file the streams' blocks are distinct, so all
// stream contents together fit in the file, and so do the directory entries. A file whose
// block chains share blocks would otherwise let a small file claim gigabytes.
struct CompoundFileLoader
{
    qint64 bytesLeft;
    qint64 entriesLeft;

    void ReadStorage(GsfInfile *source, Storage &target, int depth)
    {
        if (depth > kMaxDepth)
            Corrupt(QStringLiteral("storages are nested too deeply"));
        const int count = gsf_infile_num_children(source);
        for (int i = 0; i < count; ++i)
            ReadElement(source, i, target, depth);
    }

    void ReadElement(GsfInfile *source, int index, Storage &target, int depth)
    {
        if (--entriesLeft < 0)
            Corrupt(QStringLiteral("more elements than the file can hold"));
        const char *rawName = gsf_infile_name_by_index(source, index);
        const QString name = rawName ? QString::fromUtf8(rawName) : QString();
        if (name.size() > Storage::MaxNameLength)
            Corrupt(QStringLiteral("an element name is too long"));
        GObjectRef<GsfInput> child(gsf_infile_child_by_index(source, index));
        if (!child.p)
            Corrupt(QStringLiteral("the element \"%1\" cannot be read").arg(name));
        // libgsf reports a stream as a child without a child count.
        if (GSF_IS_INFILE(child.p) && gsf_infile_num_children(GSF_INFILE(child.p)) >= 0)
            ReadStorage(GSF_INFILE(child.p), target.AddLoadedStorage(name), depth + 1);
        else
            ReadStream(child.p, target.AddLoadedStream(name));
    }

    void ReadStream(GsfInput *source, StorageStream &target)
    {
        const gsf_off_t size = gsf_input_size(source);
        if (size < 0 || size > bytesLeft)
            Corrupt(QStringLiteral("the stream \"%1\" claims more bytes than the file holds").arg(target.Name()));
        bytesLeft -= size;
        QByteArray data(qsizetype(size), Qt::Uninitialized);
        // Read in pieces so that a bad block chain fails early with little read.
        constexpr gsf_off_t kPiece = 1 << 20;
        for (gsf_off_t done = 0; done < size;) {
            const gsf_off_t n = std::min(kPiece, size - done);
            if (!gsf_input_read(source, size_t(n), reinterpret_cast<guint8 *>(data.data() + done)))
                Corrupt(QStringLiteral("the stream \"%1\" is truncated").arg(target.Name()));
            done += n;
        }
        target.SetData(std::move(data));
    }
};

void DecodeCompoundFile(const QByteArray &bytes, Storage &root)
{
    InitGsf();
    GsfComplaints complaints;
    GObjectRef<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8 *>(bytes.constData()),
                                                    bytes.size(), FALSE));
    GError *error = nullptr;
    GObjectRef<GsfInfile> ole(gsf_infile_msole_new(input.p, &error));
    if (!ole.p) {
        const QString reason = error && error->message ? QString::fromUtf8(error->message)
                                                       : QStringLiteral("unreadable header");
        if (error)
            g_error_free(error);
        Corrupt(complaints.Text().isEmpty() ? reason : complaints.Text());
    }
    CompoundFileLoader loader{bytes.size(), bytes.size() / kDirectoryEntrySize};
    loader.ReadStorage(ole.p, root, 0);
    if (!complaints.Text().isEmpty())
        Corrupt(complaints.Text());
}

namespace {

bool WriteStorage(GsfOutfile *target, const Storage &source);

bool WriteElement(GsfOutfile *target, const Storage &source, const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    const Storage *storage = source.FindStorage(name);
    GObjectRef<GsfOutput> child(gsf_outfile_new_child(target, utf8.constData(), storage != nullptr));
    if (!child.p)
        return false;
    bool ok = true;
    if (storage) {
        ok = WriteStorage(GSF_OUTFILE(child.p), *storage);
    } else {
        const QByteArray &data = source.FindStream(name)->Data();
        if (!data.isEmpty())
            ok = gsf_output_write(child.p, size_t(data.size()), reinterpret_cast<const guint8 *>(data.constData()));
    }
    return gsf_output_close(child.p) && ok;
}

bool WriteStorage(GsfOutfile *target, const Storage &source)
{
    for (const QString &name : source.Elements())
        if (!WriteElement(target, source, name))
            return false;
    return true;
}

}  // namespace

void EncodeCompoundFile(const Storage &root, const std::function<void(QByteArrayView file)> &write)
{
    InitGsf();
    GsfComplaints complaints;
    GObjectRef<GsfOutput> sink(gsf_output_memory_new());
    bool ok;
    {
        GObjectRef<GsfOutfile> ole(gsf_outfile_msole_new(sink.p));
        ok = WriteStorage(ole.p, root);
        ok = gsf_output_close(GSF_OUTPUT(ole.p)) && ok;
    }
    // Closing the compound file closes its sink as well.
    if (!gsf_output_is_closed(sink.p))
        ok = gsf_output_close(sink.p) && ok;
    if (!ok)
        throw E_StorageWrite(QStringLiteral("The compound file could not be built: %1")
                                 .arg(complaints.Text().isEmpty() ? QStringLiteral("unknown error") : complaints.Text()));
    const guint8 *bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.p));
    const gsf_off_t size = gsf_output_size(sink.p);
    write(QByteArrayView(reinterpret_cast<const char *>(bytes), qsizetype(size)));
}
