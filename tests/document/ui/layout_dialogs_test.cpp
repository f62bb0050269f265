#include "document/layout_file.h"
#include "document/ui/file_dialog_frame.h"
#include "document/ui/load_layout_form.h"
#include "document/ui/page_change_frame.h"
#include "document/ui/picture_preview.h"
#include "document/ui/save_layout_form.h"
#include "platform/storage/zip_archive.h"
#include "support/layout_v1_builder.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_notifier.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Layout archives written entry by entry, as a layout file lays them out: the document (its
// content does not matter to the dialogs), the summary and the page pictures.
void WriteLayout(const QString &path, int pages)
{
    QByteArray summary;
    const QList<QPair<const char *, int>> keys = {
        {"Version", 6},    {"NumOfSlides", pages}, {"FCSLinkMode", 1},    {"NumOfHists", 4},
        {"NumOf2D", 2},    {"HasRegions", 1},      {"BatchItems", 0},     {"ParamLabels", 1},
        {"NumOfStats", 1}, {"NumOfTextBoxes", 0},  {"NumOfPictures", 0}, {"NumofDataForms", 0}};
    for (const auto &[key, value] : keys)
        summary += QByteArray(key) + '=' + QByteArray::number(value) + "\r\n";
    tMetaFileList pictures;
    for (int page = 0; page <= pages; ++page) {
        auto picture = std::make_unique<QPicture>();
        QPainter painter(picture.get());
        painter.fillRect(0, 0, 850, 1100, QColor::fromHsv(page * 60, 200, 230));
        painter.end();
        pictures.AddMetafile(std::move(picture));
    }
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    pictures.SaveToStream(stream);
    ZipArchive archive(path, ZipArchive::Mode::CreateNew);
    archive.Add(QStringLiteral("FCSLayout.tmp"), QByteArray(512, '\0'));
    archive.Add(QStringLiteral("LayoutSummary.tmp"), summary);
    archive.Add(QStringLiteral("SlideImages.tmp"), stream.data());
    archive.Close();
}

void WriteFirstGenerationLayout(const QString &path)
{
    ZipArchive archive(path, ZipArchive::Mode::CreateNew);
    archive.Add(QStringLiteral("templatever.tmp"), QByteArray("1"));
    archive.Add(QStringLiteral("header.tmp"), QByteArray("dotplotnum=2\r\nhistNum=1\r\nlinkmode=link\r\n"));
    archive.Close();
}

// A document without the summary beside it: the summary probe complains about it.
void WriteLayoutWithoutSummary(const QString &path)
{
    ZipArchive archive(path, ZipArchive::Mode::CreateNew);
    archive.Add(QStringLiteral("FCSLayout.tmp"), QByteArray(512, '\0'));
    archive.Close();
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A folder with a three-page layout, a first-generation one and a file that is no layout.
struct LayoutFolder
{
    LayoutFolder()
    {
        WriteLayout(Path("three.cqy"), 3);
        WriteFirstGenerationLayout(Path("old.cqy"));
        WriteBytes(Path("random.cqy"), QByteArray("PK\x03\x04 not really an archive"));
        WriteLayoutWithoutSummary(Path("nosummary.cqy"));
        TV1LayoutBuilder()
            .Header(QStringLiteral("dotplotnum"), QStringLiteral("2"))
            .Header(QStringLiteral("histNum"), QStringLiteral("1"))
            .Header(QStringLiteral("linkmode"), QStringLiteral("link"))
            .Header(QStringLiteral("region"), QStringLiteral("1"))
            .PrintOptions(2, 1)
            .WriteArchive(Path("first.cqy"));
    }
    QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

void Select(TFileDialogFrame &frame, const QString &path)
{
    QTRY_VERIFY(frame.FolderLoaded());
    frame.SelectPath(path);
    ASSERT_EQ(frame.SelectedPath(), path);
}

struct LoadLayoutFixture : ::testing::Test
{
    LoadLayoutFixture()
    {
        form.SetFolder(folder.dir.path());
        form.show();
    }
    template <class W> W *Child(const char *name) { return form.findChild<W *>(QString::fromLatin1(name)); }
    QString Text(const char *label) { return Child<QLabel>(label)->text(); }
    QString PageBox() { return form.SlideChanger()->findChild<QLineEdit *>(QStringLiteral("memPage"))->text(); }
    const QPicture *Shown() { return Child<TPicturePreview>("imgpreview")->Picture(); }
    bool PreviewShown() { return !Child<QWidget>("imgpreview")->isHidden() && !form.SlideChanger()->isHidden(); }
    QStringList CheckedOptions()
    {
        QStringList checked;
        for (auto *button : Child<QGroupBox>("grpLayoutInfo")->findChildren<QAbstractButton *>())
            if (button->isChecked())
                checked << button->text();
        return checked;
    }

    RecordingNotifier notifier;
    LayoutFolder folder;
    TLoadLayoutForm form;
};

// The counts and options come from the summary and the preview starts on page 1; the
// navigation stops at the last page, and page 0 (the master page) is never shown.
TEST_F(LoadLayoutFixture, LayoutShowsItsSummaryAndPages)
{
    Select(*form.Frame(), folder.Path("three.cqy"));
    EXPECT_EQ(Text("lblNumPages"), QStringLiteral("3"));
    EXPECT_EQ(Text("lblNumHists"), QStringLiteral("4"));
    EXPECT_EQ(Text("lblNum2D"), QStringLiteral("2"));
    EXPECT_EQ(CheckedOptions(), (QStringList{"Link", "Regions", "Parameter Labels"}));
    ASSERT_EQ(form.Pictures().Count(), 4);
    EXPECT_TRUE(PreviewShown());
    EXPECT_EQ(PageBox(), QStringLiteral("1/3"));
    EXPECT_EQ(Shown(), form.Pictures().GetMetafile(1));

    for (int n = 0; n < 3; ++n)
        form.SlideChanger()->Forward();
    EXPECT_EQ(PageBox(), QStringLiteral("3/3"));
    EXPECT_EQ(Shown(), form.Pictures().GetMetafile(3));

    auto *box = form.SlideChanger()->findChild<QLineEdit *>(QStringLiteral("memPage"));
    box->setText(QStringLiteral("0"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(PageBox(), QStringLiteral("Master"));
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// A first-generation layout shows the counts and options of its header, and no preview.
TEST_F(LoadLayoutFixture, FirstGenerationLayoutShowsItsHeader)
{
    Select(*form.Frame(), folder.Path("three.cqy"));
    Select(*form.Frame(), folder.Path("first.cqy"));
    EXPECT_EQ(Text("lblNumPages"), QStringLiteral("2"));
    EXPECT_EQ(Text("lblNumHists"), QStringLiteral("1"));
    EXPECT_EQ(Text("lblNum2D"), QStringLiteral("2"));
    EXPECT_EQ(CheckedOptions(), (QStringList{"Link", "Regions"}));
    EXPECT_EQ(form.Pictures().Count(), 0);
    EXPECT_FALSE(PreviewShown());
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('|').toStdString();
}

// Whatever is not a readable current layout shows nothing, and browsing reports nothing;
// a layout shown before is cleared.
TEST_F(LoadLayoutFixture, OtherFilesClearTheInformation)
{
    for (const char *name : {"old.cqy", "random.cqy", "nosummary.cqy"}) {
        SCOPED_TRACE(name);
        Select(*form.Frame(), folder.Path("three.cqy"));
        Select(*form.Frame(), folder.Path(name));
        EXPECT_EQ(Text("lblNumPages"), QString());
        EXPECT_EQ(Text("lblNumHists"), QString());
        EXPECT_EQ(Text("lblNum2D"), QString());
        EXPECT_EQ(CheckedOptions(), QStringList());
        EXPECT_EQ(form.Pictures().Count(), 0);
        EXPECT_FALSE(PreviewShown());
    }
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('|').toStdString();
    // The same probe, given the notifier in force instead of the quiet one, would have spoken.
    TLayoutFile file;
    EXPECT_EQ(file.GetLayoutVersion(folder.Path("nosummary.cqy"), nullptr, Notifier()), 0);
    EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("Invalid Layout File - cannot find summary.")});
}

// Unchecked, the dialog ends at the information group's right margin; checked, 4 pixels right
// of the preview, which shows again the page it showed before.
TEST_F(LoadLayoutFixture, PreviewWidths)
{
    Select(*form.Frame(), folder.Path("three.cqy"));
    form.SlideChanger()->Forward();
    auto *preview = Child<QCheckBox>("chkPreview");
    auto *group = Child<QGroupBox>("grpLayoutInfo");
    const QRect image = Child<QWidget>("imgpreview")->geometry();
    ASSERT_TRUE(preview->isChecked());
    EXPECT_EQ(form.width(), image.x() + image.width() + 4);

    QTest::mouseClick(preview, Qt::LeftButton);
    const int groupLeft = group->mapTo(&form, QPoint(0, 0)).x();
    EXPECT_EQ(form.width(), 2 * groupLeft + group->width());
    EXPECT_FALSE(PreviewShown());

    QTest::mouseClick(preview, Qt::LeftButton);
    EXPECT_EQ(form.width(), image.x() + image.width() + 4);
    EXPECT_TRUE(PreviewShown());
    EXPECT_EQ(PageBox(), QStringLiteral("2/3"));
    EXPECT_EQ(Shown(), form.Pictures().GetMetafile(2));
}

// "Load" needs an existing chosen file; otherwise the dialog stays open and says why.
TEST_F(LoadLayoutFixture, LoadNeedsAnExistingFile)
{
    form.LoadClicked();
    EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("Please select a file")});
    EXPECT_TRUE(form.isVisible());

    WriteLayout(folder.Path("gone.cqy"), 1);
    QTRY_VERIFY((form.Frame()->SelectPath(folder.Path("gone.cqy")),
                 form.Frame()->SelectedPath() == folder.Path("gone.cqy")));
    QFile::remove(folder.Path("gone.cqy"));
    notifier.messages.clear();
    form.LoadClicked();
    EXPECT_EQ(notifier.Texts(), QStringList{folder.Path("gone.cqy") + QStringLiteral(" does not exist")});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.FileName(), QString());
}

TEST(LoadLayoutForm, ExecuteReturnsTheChosenFile)
{
    RecordingNotifier notifier;
    LayoutFolder folder;
    TLoadLayoutForm form;
    form.SetFolder(folder.dir.path());
    QTimer::singleShot(0, &form, [&] {
        EXPECT_EQ(form.focusWidget(), form.Frame()->edtfilename);
        QTest::keyClicks(form.Frame()->edtfilename, QStringLiteral("three.cqy"));
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btnLoad")), Qt::LeftButton);
    });
    EXPECT_TRUE(form.Execute());
    EXPECT_EQ(form.FileName(), folder.Path("three.cqy"));
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// A double click on a listed file acts as the dialog's OK button.
void DoubleClick(TFileDialogFrame &frame, const QString &path)
{
    Select(frame, path);
    auto *view = frame.findChild<QAbstractItemView *>(QStringLiteral("lstShell"));
    const QRect item = view->visualRect(view->currentIndex());
    ASSERT_FALSE(item.isEmpty());
    // The view takes a double click only on the item pressed just before, as a user's would be.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
}

TEST_F(LoadLayoutFixture, DoubleClickLoads)
{
    DoubleClick(*form.Frame(), folder.Path("three.cqy"));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.FileName(), folder.Path("three.cqy"));
    EXPECT_TRUE(notifier.messages.isEmpty());
}

struct SaveLayoutFixture : ::testing::Test
{
    SaveLayoutFixture()
    {
        form.SetFolder(folder.dir.path());
        form.show();
    }
    void Save(const QString &typed, int fileType)
    {
        form.Frame()->cmbfiletypes->setCurrentIndex(fileType);
        form.Frame()->edtfilename->setText(typed);
        form.SaveClicked();
    }

    RecordingNotifier notifier;
    LayoutFolder folder;
    TsaveLayoutForm form;
};

// ".cqy" goes to a name without an extension while layouts are listed, and only then.
TEST_F(SaveLayoutFixture, ExtensionIsAddedToBareNames)
{
    struct Case
    {
        const char *typed;
        int fileType;
        const char *saved;
    };
    const Case cases[] = {
        {"report", 0, "report.cqy"},    {"report.txt", 0, "report.txt"}, {"report.v2.cqy", 0, "report.v2.cqy"},
        {"report.", 0, "report."},      {"report", 1, "report"},         {"report.txt", 1, "report.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        form.setResult(QDialog::Rejected);
        Save(QString::fromLatin1(c.typed), c.fileType);
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.FileName(), folder.Path(c.saved));
    }
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// Replacing a file is asked; No keeps the dialog open with the name as typed, Yes saves.
TEST_F(SaveLayoutFixture, ReplacingIsConfirmed)
{
    const QString question = folder.Path("three.cqy") + QStringLiteral(" already exists.\n\rDo you want to replace it?");
    notifier.answers = {INotifier::Answer::No};
    Save(QStringLiteral("three"), 0);
    EXPECT_EQ(notifier.Texts(), QStringList{question});
    EXPECT_EQ(notifier.buttons, QList<TQuerySaveButtons>{TQuerySaveButtons::YesNo});
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Frame()->edtfilename->text(), QStringLiteral("three"));

    notifier.answers = {INotifier::Answer::Yes};
    form.SaveClicked();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.FileName(), folder.Path("three.cqy"));
}

// Double-clicking an existing layout asks to replace it, as "Save" does.
TEST_F(SaveLayoutFixture, DoubleClickSavesOverAfterAsking)
{
    notifier.answers = {INotifier::Answer::Yes};
    DoubleClick(*form.Frame(), folder.Path("three.cqy"));
    EXPECT_EQ(notifier.Texts(),
              QStringList{folder.Path("three.cqy") + QStringLiteral(" already exists.\n\rDo you want to replace it?")});
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.FileName(), folder.Path("three.cqy"));
}

// Without a name there is nothing to save: no file named ".cqy" is chosen.
TEST_F(SaveLayoutFixture, EmptyNameKeepsTheDialogOpen)
{
    Save(QString(), 0);
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), QDialog::Accepted);
}

// The dialog edits its own copy of the options; the caller copies them back.
TEST(SaveLayoutForm, EditsACopyOfTheOptions)
{
    LayoutFolder folder;
    tSaveLayoutOptions options;
    options.FcsStreamType = fst_Embed;
    options.SaveItems = tsaveitems{si_Regions};
    TsaveLayoutForm form;
    form.SetFolder(folder.dir.path());
    form.SetFileName(QStringLiteral("/elsewhere/named.cqy"));
    form.SetOptions(options);
    EXPECT_EQ(form.Frame()->edtfilename->text(), QStringLiteral("named.cqy"));
    EXPECT_EQ(form.FileName(), QStringLiteral("/elsewhere/named.cqy"));
    EXPECT_EQ(form.Folder(), folder.dir.path());
    form.show();
    for (auto *radio : form.findChildren<QRadioButton *>())
        if (radio->text() == QStringLiteral("Link"))
            QTest::mouseClick(radio, Qt::LeftButton);
    QTest::mouseClick(form.findChild<QCheckBox *>(QStringLiteral("chkSaveBatch")), Qt::LeftButton);
    EXPECT_EQ(form.Options().FcsStreamType, fst_link);
    EXPECT_EQ(form.Options().SaveItems, (tsaveitems{si_Regions, si_BatchTrack}));
    EXPECT_EQ(options.FcsStreamType, fst_Embed);
}

} // namespace
