// Pictures and the event grid in a real layout: Insert > Picture embeds or links the chosen
// file, Insert > Data makes a grid of the current file, and both come back from a saved
// layout file (a linked picture read again, a missing or FIFO link warned about once while
// the rest of the layout opens).

#include "document/layout_document.h"
#include "document/layout_fcs_files.h"
#include "document/layout_insert_commands.h"
#include "document/layout_prompts.h"
#include "document/export_data_info.h"
#include "document/on_slide_container.h"
#include "document/slide_manager.h"
#include "fcsdata/fcs_file.h"
#include "pageobjects/data_core_form.h"
#include "pageobjects/image_core_form.h"
#include "platform/imaging/jpeg_codec.h"
#include "real_layout_fixture.h"

#include <QFile>
#include <QImage>

#include <sys/stat.h>

namespace
{
// Runs the insert commands on a real document, then saves it, opens the file in a second document
// and compares the two. InsertPicture answers the file dialog with a fixed choice, PictureOf
// reaches the picture inside a container, and SavedAndOpened makes the round trip. The base
// fixture supplies the document, its 300-event data file, the folder and the notifier. Containers
// are looked up by position, so the tests rely on insertion order surviving the save.
class PicturesInALayout : public RealLayoutFixture
{
protected:
    PicturesInALayout() : RealLayoutFixture(300, "1024") {}

    QString PathOf(const QString &name) const { return QDir(folder.path()).filePath(name); }
    // Writes the codec's bytes directly. Opening for writing truncates, so using a name again
    // replaces the old picture, which the relinking test needs.
    QString WriteJpeg(const QString &name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        QFile file(PathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncodeJpeg(image));
        return file.fileName();
    }
    TOnSlideContainer *InsertPicture(const QString &file, bool link)
    {
        TLayoutInsertCommands commands(*doc);
        // Stands in for the file dialog: returning true means the user accepted, and the two
        // output arguments carry the choice. The rest of the command runs as usual.
        commands.ChoosePicture = [&](QString &name, bool &storeAsLink) {
            name = file;
            storeAsLink = link;
            return true;
        };
        return commands.mniInsertPictureClick();
    }
    // Null when the container holds something other than a picture, so callers check before using
    // it.
    static TImageCoreForm *PictureOf(TOnSlideContainer &container)
    {
        return qobject_cast<TImageCoreForm *>(container.Containee());
    }
    // Saved with links to its data files, and opened again.
    std::unique_ptr<tnewchild> SavedAndOpened()
    {
        tSaveLayoutOptions save;
        // Starts from the document's own save options and changes only how data files are stored.
        save.Assign(doc->SaveOptions());
        save.FcsStreamType = fst_link;
        // The name is fixed, so a second call in the same test overwrites the first saved layout.
        QString saved = PathOf(QStringLiteral("pictures.cqy"));
        EXPECT_TRUE(doc->saveLayoutFile(saved, &save, QString(), true)) << notifier.Texts().join('\n').toStdString();
        auto again = std::make_unique<tnewchild>(&factory);
        again->SetUserOptions(&options);
        // Messages from saving are dropped here; what a test finds afterwards comes from opening
        // alone.
        notifier.messages.clear();
        EXPECT_TRUE(again->openLayoutFile(saved)) << notifier.Texts().join('\n').toStdString();
        return again;
    }
};

TEST_F(PicturesInALayout, InsertPictureEmbedsOrLinksAndBothComeBackFromTheLayoutFile)
{
    const QString embeddedFile = WriteJpeg(QStringLiteral("embedded.jpg"), QSize(40, 30));
    const QString linkedFile = WriteJpeg(QStringLiteral("linked.jpg"), QSize(20, 10));
    QFile source(embeddedFile);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // The bytes are kept in memory because the file itself is deleted before the layout is read
    // back.
    const QByteArray embeddedBytes = source.readAll();

    TOnSlideContainer *embedded = InsertPicture(embeddedFile, false);
    ASSERT_NE(embedded, nullptr);
    // One insertion makes one undo item, although it creates both a container and a picture.
    EXPECT_EQ(doc->GetUndoManager()->Count(), 1);
    ASSERT_NE(PictureOf(*embedded), nullptr);
    EXPECT_FALSE(PictureOf(*embedded)->ImageOptions().StoreAsLink);
    TOnSlideContainer *linked = InsertPicture(linkedFile, true);
    ASSERT_NE(linked, nullptr);
    EXPECT_TRUE(PictureOf(*linked)->ImageOptions().StoreAsLink);
    // The container takes its width from the picture, 20 pixels for the 20 x 10 file.
    EXPECT_EQ(linked->Width(), 20);

    // With its source gone, the embedded picture can only come back from the layout file.
    ASSERT_TRUE(QFile::remove(embeddedFile));
    // The linked file changes before the layout is opened again.
    QFile::remove(linkedFile);
    // A new size, 24 x 12 instead of 20 x 10, tells a fresh read of the link from a remembered
    // picture.
    WriteJpeg(QStringLiteral("linked.jpg"), QSize(24, 12));
    std::unique_ptr<tnewchild> again = SavedAndOpened();
    ASSERT_EQ(again->Containers().size(), 2u);
    TImageCoreForm *first = PictureOf(*again->Containers()[0]);
    TImageCoreForm *second = PictureOf(*again->Containers()[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Picture().GetKind(), TPicture::Kind::Jpeg);
    EXPECT_EQ(first->Picture().FileBytes(), embeddedBytes) << "the JPEG's bytes are kept as they were";
    EXPECT_EQ(second->LinkedFileName(), linkedFile);
    EXPECT_EQ(second->PictureSize(), (TPoint{24, 12})) << "a linked picture is read again";
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
}

TEST_F(PicturesInALayout, AMissingOrFifoLinkLeavesTheLayoutOpenWithOneWarning)
{
    const QString linkedFile = WriteJpeg(QStringLiteral("linked.jpg"), QSize(20, 10));
    ASSERT_NE(InsertPicture(linkedFile, true), nullptr);
    // A plot beside the picture shows that the rest of the layout still opens when the link fails.
    ASSERT_NE(doc->insert1DPlot(TRect::FromLTRB(10, 10, 160, 130), {-1, -1}, *doc->FcsFiles().OpenFcs(path, 0), nullptr),
              nullptr);
    ASSERT_TRUE(QFile::remove(linkedFile));
    {
        std::unique_ptr<tnewchild> again = SavedAndOpened();
        ASSERT_EQ(again->Containers().size(), 2u);
        // ASSERT rather than EXPECT, because the next lines index the first message.
        ASSERT_EQ(notifier.messages.size(), 1) << notifier.Texts().join('\n').toStdString();
        EXPECT_EQ(notifier.messages[0].kind, RecordingNotifier::Kind::Warning);
        EXPECT_TRUE(notifier.messages[0].text.contains(linkedFile));
        TImageCoreForm *picture = PictureOf(*again->Containers()[0]);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->Picture().IsEmpty());
        // The name survives the failed read, so saving the layout again does not lose the link.
        EXPECT_EQ(picture->LinkedFileName(), linkedFile);
    }
    // Opening a FIFO for reading waits until a writer appears, and there is none here. A plain
    // open of the link would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(linkedFile.toLocal8Bit().constData(), 0600), 0);
    std::unique_ptr<tnewchild> again = SavedAndOpened();
    ASSERT_EQ(again->Containers().size(), 2u);
    EXPECT_EQ(notifier.messages.size(), 1) << notifier.Texts().join('\n').toStdString();
}

TEST_F(PicturesInALayout, InsertDataMakesAGridOfTheCurrentFileThatComesBackBound)
{
    options.alwaysopendlg = false;
    // The file is opened before the command runs, because the grid is made from the document's
    // current file.
    doc->FcsFiles().OpenFcs(path, 0);
    doc->mniInsertDataClick();
    ASSERT_EQ(doc->Containers().size(), 1u);
    auto *grid = qobject_cast<Tdatacoreform *>(doc->Containers()[0]->Containee());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->RowCount(), 300);
    // Three columns for two parameters: the export test below gets 1 and 2 as the full list, so
    // column 0 is not a parameter.
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_FALSE(grid->ShowsCompensated());
    EXPECT_EQ(doc->GetUndoManager()->GetUndoCaption().isEmpty(), false);

    std::unique_ptr<tnewchild> again = SavedAndOpened();
    ASSERT_EQ(again->Containers().size(), 1u);
    auto *read = qobject_cast<Tdatacoreform *>(again->Containers()[0]->Containee());
    ASSERT_NE(read, nullptr);
    // A grid can come back without its data; a non-null file shows that the link was followed and
    // bound again.
    ASSERT_NE(read->Fcs(), nullptr) << read->FileName().toStdString() << " " << notifier.Texts().join(QLatin1Char(10)).toStdString();
    EXPECT_EQ(read->FileName(), path);
    EXPECT_EQ(read->RowCount(), 300);
    EXPECT_EQ(read->CellText(1, 2), grid->CellText(1, 2));
}
// Records what the export dialog is asked for and answers Cancel.
class ExportPrompt : public ILayoutPrompts
{
public:
    // Adds one list per request, so the order of calls can be checked, while fileName holds the
    // latest file. Returning false ends the export after the question.
    bool AskExportData(Tfcs &file, const QList<int32_t> &parameters, TExportDataInfo &) override
    {
        asked.append(parameters);
        fileName = file.FileName;
        return false;
    }
    bool AskLayoutSaveName(QString &, tSaveLayoutOptions &, const QString &) override { return false; }
    QList<QList<int32_t>> asked;
    QString fileName;
};

TEST_F(PicturesInALayout, ExportParametersAsksTheExportDialogWithTheSelectedColumns)
{
    ExportPrompt prompt;
    doc->SetPrompts(&prompt);
    options.alwaysopendlg = false;
    doc->FcsFiles().OpenFcs(path, 0);
    doc->mniInsertDataClick();
    ASSERT_EQ(doc->Containers().size(), 1u);
    auto *grid = qobject_cast<Tdatacoreform *>(doc->Containers()[0]->Containee());
    ASSERT_NE(grid, nullptr);
    // Kept in a local because entry points into this menu.
    const TPopupMenu menu = grid->PopupMenu();
    const TPopupEntry *entry = FindPopupEntry(menu, QStringLiteral("Export Parameter(s)"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->enabled);

    grid->SetSelection({2}, {});
    // The export is started once through the menu entry and once by a direct call; both have to
    // end in the same prompt.
    entry->handler();
    grid->SetSelection({}, {});
    grid->ExportParameter1Click();
    ASSERT_EQ(prompt.asked.size(), 2);
    EXPECT_EQ(prompt.asked[0], QList<int32_t>{2});
    EXPECT_EQ(prompt.asked[1], (QList<int32_t>{1, 2})) << "no selection preselects every parameter";
    EXPECT_EQ(prompt.fileName, path);
    // The prompt is a local variable and the document outlives it, so the pointer is taken back
    // here.
    doc->SetPrompts(nullptr);
}
} // namespace
