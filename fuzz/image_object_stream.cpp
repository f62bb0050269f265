// Fuzz target of the picture object's component stream: Tcoreform's properties,
// "ImageOptions.StoreAsLink", the nested image component of "StoredImage" and
// "StoredFileName". The first byte's bit 0 tells whether the object is loaded as pasted; the
// rest is read as the object's stream, loaded as a layout loads it (a linked name is read only
// when it is a small regular file; no metafile converter is started), drawn, formatted
// nowhere, and written again, and what was written must read back. Exceptions of the program's
// own tree are expected; anything else and any sanitizer report is a finding.
//
// Seeds: CQ_FUZZ_WRITE_SEEDS=<folder> ./fuzz_image_object_stream writes an embedded and a
// linked picture into the folder and exits.

#include "document/picture_file.h"
#include "fuzz/support/app_leak_suppressions.h"
#include "fuzz/support/fuzz_entry.h"
#include "pageobjects/image_core_form.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPicture>

#include <cstdint>
#include <cstdlib>

namespace {

class QuietNotifier final : public INotifier
{
public:
    void Information(const QString &, const QString &) override {}
    void Warning(const QString &, const QString &) override {}
    void Error(const QString &, const QString &) override {}
    Answer Ask(const QString &, const QString &, TQuerySaveButtons) override { return Answer::No; }
};

QByteArray Written(TImageCoreForm &object)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    object.SaveToStream(out);
    return out.data();
}

void Load(TImageCoreForm &object, const QByteArray &bytes, bool pasted)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    object.BeginLoading();
    object.LoadFromStream(buffer);
    object.EndLoading(pasted);
}

void WriteSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    TPicture picture;
    picture.SetBitmap(image);
    TImageCoreForm embedded;
    embedded.SetBounds(TRect::FromLTRB(0, 0, 60, 40));
    embedded.SetPicture(picture);
    TImageCoreForm linked;
    linked.SetStoreAsLink(true);
    linked.LoadPictureFile(QStringLiteral("/nonexistent/picture.png"));
    const auto save = [&](const char *name, uint8_t first, TImageCoreForm &object) {
        QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(1, char(first)) + Written(object));
    };
    save("embedded", 0, embedded);
    save("linked", 1, linked);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PrepareFuzzTarget(WriteSeeds, [] {
        FuzzApplication("fuzz_image_object_stream");
        static QuietNotifier notifier;
        SetNotifier(&notifier);
        SetMetafileConverterProgram(QStringLiteral("/nonexistent/cq_metafile_svg"));
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const bool pasted = data[0] & 1;
    try {
        TImageCoreForm object;
        object.updateIfInvisible = true;
        Load(object, bytes, pasted);
        QPicture picture;
        object.getMetafile(picture, nullptr);
        const QByteArray again = Written(object);
        try {
            TImageCoreForm read;
            Load(read, again, pasted);
        } catch (const Exception &) {
            __builtin_trap(); // what the object wrote does not read back
        }
    } catch (const Exception &) {
    }
    return 0;
}
