// The picture object: the kinds it reads (by extension, hostile files refused), embedded and
// linked storage through its stream, a missing or FIFO link, Refresh, and Format with its
// undo item.

#include "document/on_slide_container.h"
#include "document/picture_file.h"
#include "foundation/picture.h"
#include "pageobjects/image_core_form.h"
#include "pageobjects/size_format_dialog.h"
#include "platform/error.h"
#include "platform/imaging/jpeg_codec.h"
#include "support/fake_layout.h"
#include "support/fake_surface.h"
#include "support/format_dialog_checks.h"
#include "support/recording_notifier.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

namespace
{
// Tests the picture object on its own: images are made in memory, written under chosen names,
// loaded, and passed through the object's stream. Stream and Read form the round trip, and saving
// a second time and comparing bytes shows whether something was lost. PictureObject supplies the
// folder and the notifier whose messages are counted. PictureFormat adds a container, a fake
// layout with an undo list, and a scripted dialog in place of the real one.
QImage Pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Red grows with x, green with y, and blue alternates, so shifted or mirrored pixels differ.
    // In a 24 x 16 image pixel (12, 8) gets red 127, green 127 and, as 20 is even, blue 30.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x + y) % 2 ? 200 : 30));
    return image;
}

// Encodes through Qt's image writer into memory. The check names the format, since a missing image
// plugin would otherwise show up later as an empty file.
QByteArray Encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

// Saves the object into memory; the tests compare these bytes or search them for property names
// and paths.
QByteArray Stream(TImageCoreForm &object)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    object.SaveToStream(buffer);
    return bytes;
}

// A new object read from the stream as a layout load reads it.
std::unique_ptr<TImageCoreForm> Read(const QByteArray &bytes)
{
    auto object = std::make_unique<TImageCoreForm>();
    // QBuffer takes a pointer to a non-const array, hence the copy.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // The load is bracketed by BeginLoading and EndLoading. An exception from LoadFromStream
    // passes straight through to the caller, which the test for damaged pictures depends on.
    object->BeginLoading();
    object->LoadFromStream(buffer);
    object->EndLoading(false);
    return object;
}

class PictureObject : public ::testing::Test
{
protected:
    // Replaces a file of the same name. The file is closed as it goes out of scope, so the bytes
    // are on disk when the caller gets the path.
    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The full expected message, path included, so a refusal is compared word for word.
    QString Unrecognized(const QString &path) const
    {
        return QStringLiteral("Cannot load ") + path + QStringLiteral(" because it is an unrecognized graphic format");
    }

    QTemporaryDir folder;
    RecordingNotifier notifier;
};

TEST_F(PictureObject, EachKindIsReadByItsExtensionAndSurvivesTheStreamWithoutItsFile)
{
    // Width and height differ, so swapping them would be noticed.
    const QImage image = Pattern(24, 16);
    const QByteArray jpeg = EncodeJpeg(image);
    // The extension picks the kind without regard to case, and PNG counts as a bitmap: the kind
    // tells how the picture is held, not which format the file had.
    const struct
    {
        const char *name;
        QByteArray bytes;
        TPicture::Kind kind;
    } cases[] = {
        {"photo.JPG", jpeg, TPicture::Kind::Jpeg},
        {"photo.jpeg", jpeg, TPicture::Kind::Jpeg},
        {"plain.bmp", Encoded(image, "BMP"), TPicture::Kind::Bitmap},
        {"plain.png", Encoded(image, "PNG"), TPicture::Kind::Bitmap},
        {"small.ico", Encoded(image, "ICO"), TPicture::Kind::Icon},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QString::fromLatin1(c.name), c.bytes);
        TImageCoreForm object;
        ASSERT_TRUE(object.LoadPictureFile(path));
        EXPECT_EQ(object.Picture().GetKind(), c.kind);
        EXPECT_EQ(object.PictureSize(), (TPoint{24, 16}));
        // The object remembers the path even when it embeds the picture. The stream leaves it out,
        // which is why the copy read below has an empty name.
        EXPECT_EQ(object.LinkedFileName(), path);
        const QByteArray stored = Stream(object);
        // Removed before the read, so the copy cannot fall back on the file.
        ASSERT_TRUE(QFile::remove(path));

        std::unique_ptr<TImageCoreForm> read = Read(stored);
        EXPECT_TRUE(read->Picture() == object.Picture());
        EXPECT_EQ(read->Picture().GetKind(), c.kind);
        EXPECT_TRUE(read->LinkedFileName().isEmpty()) << "an embedded picture has no link";
        // Only JPEG and icon are held to their original bytes; for bitmaps the comparison of the
        // pictures above has to do.
        if (c.kind == TPicture::Kind::Jpeg || c.kind == TPicture::Kind::Icon)
            EXPECT_EQ(read->Picture().FileBytes(), c.bytes) << "the file's bytes are kept as they are";
        // Saving the copy must give the same bytes again, so repeated saves do not alter the
        // picture.
        EXPECT_EQ(Stream(*read), stored);
    }
    EXPECT_TRUE(notifier.messages.isEmpty());
}

TEST_F(PictureObject, AFileThatIsNotItsExtensionsKindIsRefusedAndThePictureStays)
{
    const QImage image = Pattern(8, 8);
    const QString good = Write(QStringLiteral("good.png"), Encoded(image, "PNG"));
    QByteArray truncated = EncodeJpeg(image);
    // Half a JPEG still begins with a valid signature, so a check of the first bytes alone would
    // accept it.
    truncated.truncate(truncated.size() / 2);
    QByteArray hugeBmp = Encoded(Pattern(4, 4), "BMP");
    // A header claiming 100000 x 100000 pixels.
    const qint32 side = 100000;
    // In a BMP file the width starts at byte 18 and the height at byte 22, four bytes each. The
    // claimed 10,000,000,000 pixels would need about 40 GB at four bytes a pixel, so the reader
    // has to refuse before it allocates.
    memcpy(hugeBmp.data() + 18, &side, 4);
    memcpy(hugeBmp.data() + 22, &side, 4);
    // The first two are sound pictures under the wrong extension: content that does not match the
    // name is refused, not detected and loaded anyway.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"png-named.jpg", Encoded(image, "PNG")},
        {"jpeg-named.bmp", EncodeJpeg(image)},
        {"cut.jpg", truncated},
        {"huge.bmp", hugeBmp},
        {"notes.ico", "not an icon at all"},
        {"empty.png", ""},
        {"text.txt", "hello"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TImageCoreForm object;
        // Loads a good picture first, so the checks can tell "left as it was" from "emptied". Its
        // 8 x 8 size is what must remain.
        ASSERT_TRUE(object.LoadPictureFile(good));
        notifier.messages.clear();
        const QString path = Write(QString::fromLatin1(c.name), c.bytes);
        EXPECT_FALSE(object.LoadPictureFile(path));
        // Comparing the whole list also proves that a refusal produces one message, not several.
        EXPECT_EQ(notifier.Texts(), QStringList{Unrecognized(path)});
        EXPECT_EQ(object.Picture().GetKind(), TPicture::Kind::Bitmap) << "the picture is unchanged";
        EXPECT_EQ(object.PictureSize(), (TPoint{8, 8}));
    }
}

TEST_F(PictureObject, ALinkedPictureStoresItsNameOnlyAndIsReadAgainAtEachLoad)
{
    const QString path = Write(QStringLiteral("linked.png"), Encoded(Pattern(10, 5), "PNG"));
    TImageCoreForm object;
    // Set before loading; the stream below then carries the path instead of the picture.
    object.SetStoreAsLink(true);
    ASSERT_TRUE(object.LoadPictureFile(path));
    const QByteArray stored = Stream(object);
    // The property name appears in the stream only when picture data is written, so searching the
    // raw bytes is enough.
    EXPECT_FALSE(stored.contains("Picture.Data")) << "a linked picture writes an empty picture";
    EXPECT_TRUE(stored.contains(path.toUtf8()));

    // The file changes on disk: the next load shows it.
    Write(QStringLiteral("linked.png"), Encoded(Pattern(30, 20), "PNG"));
    std::unique_ptr<TImageCoreForm> read = Read(stored);
    EXPECT_TRUE(read->ImageOptions().StoreAsLink);
    EXPECT_EQ(read->LinkedFileName(), path);
    // The sizes identify the read: 10 x 5 was there when saving, 30 x 20 when loading.
    EXPECT_EQ(read->PictureSize(), (TPoint{30, 20}));

    // Refresh shows the picture again but does not read the file.
    Write(QStringLiteral("linked.png"), Encoded(Pattern(7, 7), "PNG"));
    // A third size, 7 x 7, is on disk by now. Staying at 30 x 20 shows that Refresh draws from
    // memory.
    read->Refresh1Click();
    QPicture shown;
    // The object is drawn once before ShownPicture is examined.
    read->getMetafile(shown, nullptr);
    EXPECT_EQ(read->ShownPicture().Width(), 30);
    EXPECT_EQ(read->PictureSize(), (TPoint{30, 20}));

    // An embedded picture writes the picture and an empty name.
    TImageCoreForm embedded;
    ASSERT_TRUE(embedded.LoadPictureFile(path));
    const QByteArray embeddedStream = Stream(embedded);
    EXPECT_TRUE(embeddedStream.contains("Picture.Data"));
    EXPECT_FALSE(embeddedStream.contains(path.toUtf8()));
    EXPECT_TRUE(notifier.messages.isEmpty());
}

TEST_F(PictureObject, AMissingOrFifoLinkLoadsAtOnceWithOneWarningAndKeepsTheName)
{
    const QString fifo = QDir(folder.path()).filePath(QStringLiteral("pipe.png"));
    // A FIFO without a writer blocks whoever opens it for reading, so the link has to be
    // recognized as no regular file before it is opened.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("gone.png"));
    const QString directory = QDir(folder.path()).filePath(QStringLiteral("folder.png"));
    // A directory with a picture's extension passes a test for existence but is no file to read.
    ASSERT_TRUE(QDir().mkdir(directory));
    for (const QString &link : {missing, fifo, directory}) {
        SCOPED_TRACE(link.toStdString());
        TImageCoreForm linked;
        linked.SetStoreAsLink(true);
        // The result is ignored: no picture can be loaded here, but the object keeps the name, and
        // the name is what the stream needs.
        linked.LoadPictureFile(link);
        const QByteArray stored = Stream(linked);
        // Drops what the direct load reported, so that only the warning from reading the stream is
        // counted.
        notifier.messages.clear();
        std::unique_ptr<TImageCoreForm> read = Read(stored);
        EXPECT_TRUE(read->Picture().IsEmpty());
        EXPECT_EQ(read->LinkedFileName(), link);
        ASSERT_EQ(notifier.messages.size(), 1);
        EXPECT_EQ(notifier.messages[0].kind, RecordingNotifier::Kind::Warning);
        EXPECT_TRUE(notifier.messages[0].text.contains(link)) << notifier.messages[0].text.toStdString();
        // Saved again, the name is as it was.
        EXPECT_EQ(Stream(*read), stored);
    }
}

TEST_F(PictureObject, ADamagedEmbeddedPictureFailsTheReadWithAMessage)
{
    TImageCoreForm object;
    ASSERT_TRUE(object.LoadPictureFile(Write(QStringLiteral("p.bmp"), Encoded(Pattern(6, 6), "BMP"))));
    const QByteArray stored = Stream(object);
    ASSERT_TRUE(stored.contains("TBitmap"));
    QByteArray renamed = stored;
    // The replacement has the same length, so lengths stored in the stream stay right and only the
    // class name is unknown.
    renamed.replace("TBitmap", "TBitmaq");
    QByteArray cut = stored;
    // Looks for the bitmap's BM signature after the 7 letters of the class name: with TBitmap at
    // offset 40 the search starts at 47. Again the length is unchanged, so the picture data itself
    // must be refused.
    cut.replace(cut.indexOf("BM", cut.indexOf("TBitmap") + 7), 2, "XY");
    for (const QByteArray &damaged : {renamed, cut}) {
        try {
            Read(damaged);
            FAIL() << "no exception";
        } catch (const Exception &e) {
            EXPECT_FALSE(e.Message().isEmpty());
        }
    }
}

TEST_F(PictureObject, OptionsAssignOnlyFromOptions)
{
    TImageOptions options;
    TImageOptions other;
    other.StoreAsLink = true;
    options.Assign(other);
    EXPECT_TRUE(options.StoreAsLink);
    // An object of another class; Assign has to reject it by name instead of ignoring it.
    TImage image;
    try {
        options.Assign(image);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("invalid assign to tImageOptions"));
    }
    TImageCoreForm object;
    EXPECT_EQ(object.GetObjectTypeName(), QStringLiteral("Picture"));
    EXPECT_EQ(object.GetSelectedObjectsText(), QStringLiteral("picture"));
    EXPECT_EQ(object.GetClassCode(), ct_picture);
    EXPECT_FALSE(object.ImageOptions().StoreAsLink);
    // A null sender is refused with an exception, not quietly skipped.
    try {
        object.previewFormatChange(nullptr);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid sender passed to previewFormatChange"));
    }
}

// ---- Format ---------------------------------------------------------------------------------

class ScriptedSizeDialog : public ISizeFormatDialog
{
public:
    // The script gets the dialog itself, so it can change the options and call FormatPreview as a
    // user would. Its result is that of Execute: true for OK, false for Cancel.
    std::function<bool(ScriptedSizeDialog &)> script;
    bool Execute() override { return script(*this); }
};

// Places a 40 x 20 picture in a container of the same size, so formatting starts from an unscaled
// picture.
class PictureFormat : public PictureObject
{
protected:
    PictureFormat()
    {
        container = std::make_unique<TOnSlideContainer>(&surface);
        container->SetNewChild(&layout);
        auto made = std::make_unique<TImageCoreForm>();
        // The raw pointer is taken before ownership moves to the container and is good for as long
        // as the container holds the picture.
        picture = made.get();
        picture->SetNewChild(&layout);
        picture->updateIfInvisible = true;
        picture->SetBounds(TRect::FromLTRB(0, 0, 40, 20));
        container->SetBounds(TRect::FromLTRB(10, 10, 50, 30));
        container->SetContainee(std::move(made));
        EXPECT_TRUE(picture->LoadPictureFile(Write(QStringLiteral("p.png"), Encoded(Pattern(40, 20), "PNG"))));
    }
    // The factory is global; left in place, it would hand this script to later tests.
    ~PictureFormat() override { SetSizeFormatDialogFactory(nullptr); }
    // The script is captured by value because the factory runs later, inside Format1Click, after
    // this method has returned.
    void Script(std::function<bool(ScriptedSizeDialog &)> script)
    {
        SetSizeFormatDialogFactory([script](uint8_t code) -> std::unique_ptr<ISizeFormatDialog> {
            EXPECT_EQ(code, ct_picture);
            auto dialog = std::make_unique<ScriptedSizeDialog>();
            dialog->script = script;
            return dialog;
        });
    }

    FakeSurface surface;
    FakeLayout layout;
    std::unique_ptr<TOnSlideContainer> container;
    TImageCoreForm *picture = nullptr;
};

TEST_F(PictureFormat, PreviewThenCancelLeavesThePictureAndItsContainer)
{
    Script([](ScriptedSizeDialog &dialog) {
        // Two separate options change and are previewed, so Cancel has to put back the width and
        // the aspect lock alike.
        dialog.ContainerOptions->PercWidth = 250;
        dialog.ContainerOptions->LockAspectRatio = !dialog.ContainerOptions->LockAspectRatio;
        dialog.FormatPreview();
        return false;
    });
    ExpectFormatCancelLeavesObject(*picture, container.get(), &layout.undo, [&] { EXPECT_FALSE(picture->Format1Click()); });
}

TEST_F(PictureFormat, OkRecordsFormatImageAndUndoRestores)
{
    const bool lockedBefore = container->GetContainerOptions().LockAspectRatio;
    // The container's saved bytes are taken before formatting; comparing them after Undo covers
    // its stored properties, not just the one changed.
    const QByteArray containerBefore = ComponentStreamBytes(*container);
    Script([](ScriptedSizeDialog &dialog) {
        // The dialog is filled in before Execute runs: it is told that it serves a picture and
        // gets the current width.
        EXPECT_TRUE(dialog.ImageOptions);
        EXPECT_EQ(dialog.Width, 40);
        dialog.ContainerOptions->LockAspectRatio = !dialog.ContainerOptions->LockAspectRatio;
        dialog.FormatPreview();
        return true;
    });
    EXPECT_TRUE(picture->Format1Click());
    // Preview has already applied the change; OK has to keep it without toggling the lock back.
    EXPECT_EQ(container->GetContainerOptions().LockAspectRatio, !lockedBefore);
    ASSERT_EQ(layout.undo.Count(), 1);
    EXPECT_EQ(layout.undo.GetItem(0)->Caption, QStringLiteral("Format Image"));
    layout.undo.Undo();
    EXPECT_EQ(container->GetContainerOptions().LockAspectRatio, lockedBefore);
    EXPECT_EQ(ComponentStreamBytes(*container), containerBefore);
    EXPECT_EQ(picture->PopupMenu().first().caption, QStringLiteral("Format"));
}

TEST_F(PictureFormat, WithoutADialogFormatIsDisabled)
{
    SetSizeFormatDialogFactory(nullptr);
    const TPopupMenu menu = picture->PopupMenu();
    QStringList captions;
    for (const TPopupEntry &e : menu)
        captions << e.caption;
    EXPECT_EQ(captions, (QStringList{"Format", "Refresh", "", "Cut", "Copy", "Paste", "Duplicate"}));
    EXPECT_FALSE(menu[0].enabled);
    // Calling the handler directly, past the disabled menu entry, must also do nothing: it returns
    // false and leaves no undo item.
    EXPECT_FALSE(picture->Format1Click());
    EXPECT_EQ(layout.undo.Count(), 0);
}
} // namespace
