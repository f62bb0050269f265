// A layout window saving through "Save Layout", and "Load Layout" showing what was saved:
// the names and options the dialog takes and gives back, the counts from the file's summary
// and the page pictures of its preview.

#include "document/class_factory.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/ui/file_dialog_frame.h"
#include "document/ui/layout_window.h"
#include "document/ui/load_layout_form.h"
#include "document/ui/page_change_frame.h"
#include "document/ui/picture_preview.h"
#include "document/ui/save_layout_form.h"
#include "foundation/options/save_layout_options.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/fake_page_roles.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_notifier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

class LayoutSaveOpen : public ::testing::Test
{
protected:
    LayoutSaveOpen()
    {
        RegisterDocumentClasses(factory);
        RegisterRoleFakes(factory);
        options.SetDefaults();
        options.FileName = QDir(folder.path()).filePath(QStringLiteral("user.cfg"));
        window = std::make_unique<TLayoutWindow>(&factory);
        window->Document().SetUserOptions(&options);
        window->resize(900, 700);
        window->show();
        QApplication::processEvents();
    }
    ~LayoutSaveOpen() override { window.reset(); }

    tnewchild &Doc() { return window->Document(); }
    QString Path(const QString &name) const { return QDir(folder.path()).filePath(name); }

    void Add(uint8_t code, tslide *page)
    {
        auto container = std::make_unique<TOnSlideContainer>(&Doc());
        container->SetClassFactory(&factory);
        container->SetNewChild(&Doc());
        auto object = std::make_unique<FakePageObject>(code);
        object->SetInternalID(Doc().GetInternalIdManager()->NextID());
        object->SetBounds(TRect::FromLTRB(40, 40, 240, 200));
        container->SetContainee(std::move(object));
        TOnSlideContainer &added = *Doc().AdoptContainer(std::move(container));
        added.SetParentSlide(page);
        added.UpdatePagePerc();
        added.SetVisible(page == Doc().Slides().GetCurrentSlide());
    }

    // Three pages: a histogram and a 2D plot on the first, a text box on the third.
    void FillThreePages()
    {
        Doc().addnewslide(nullptr, nullptr, true);
        Doc().addnewslide(nullptr, nullptr, true);
        ASSERT_EQ(Doc().Slides().GetSlideCount(), 3);
        Add(ct_Plot1dFcs, Doc().Slides().getslide(0));
        Add(ct_Plot2dFcs, Doc().Slides().getslide(0));
        Add(ct_FcsRichEditCoreForm, Doc().Slides().getslide(2));
    }

    // Saves with the "Save Layout" dialog answered by answer once it is shown.
    bool SaveThroughDialog(const std::function<void(TsaveLayoutForm &)> &answer, QString &fileName)
    {
        return WithSaveDialog(answer, [&] { return Doc().saveLayoutFile(fileName, nullptr, folder.path(), false); });
    }
    // Runs action, answering the "Save Layout" dialog it shows with answer.
    bool WithSaveDialog(const std::function<void(TsaveLayoutForm &)> &answer, const std::function<bool()> &action)
    {
        bool seen = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<TsaveLayoutForm *>(QApplication::activeModalWidget());
            if (!dialog || seen)
                return;
            seen = true;
            answer(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        poll.start();
        const bool result = action();
        poll.stop();
        EXPECT_TRUE(seen) << "the dialog was not shown";
        return result;
    }

    RecordingNotifier notifier;
    QTemporaryDir folder;
    tMyClassFactory factory;
    TUserOptions options;
    std::unique_ptr<TLayoutWindow> window;
};

QAbstractButton *ButtonNamed(QWidget &parent, const QString &text)
{
    for (auto *button : parent.findChildren<QAbstractButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// With CQ_LAYOUT_DIALOGS_PNG naming a folder, the dialogs are grabbed into it for a look.
void Shot(QWidget &widget, const char *name)
{
    if (const QByteArray folder = qgetenv("CQ_LAYOUT_DIALOGS_PNG"); !folder.isEmpty())
        widget.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
}

int RedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    return count;
}

// An untitled layout is saved under the name and with the options chosen in the dialog; then
// the open dialog shows that file's counts and a preview of each of its pages.
TEST_F(LayoutSaveOpen, SavedLayoutShowsItsCountsAndPages)
{
    FillThreePages();
    tSaveLayoutOptions start;
    start.SetDefaults();
    start.FcsStreamType = fst_NoFiles;
    start.SaveItems = tsaveitems{};
    Doc().SetSaveLayoutOptions(start);

    QString fileName;
    const bool saved = SaveThroughDialog(
        [&](TsaveLayoutForm &dialog) {
            EXPECT_EQ(dialog.Frame()->Folder(), QDir(folder.path()).absolutePath());
            EXPECT_EQ(dialog.Frame()->edtfilename->text(), QString());
            EXPECT_TRUE(ButtonNamed(dialog, QStringLiteral("No Link"))->isChecked());
            ButtonNamed(dialog, QStringLiteral("Link"))->click();
            QTest::keyClicks(dialog.Frame()->edtfilename, QStringLiteral("report"));
            Shot(dialog, "save_layout.png");
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnSave")), Qt::LeftButton);
        },
        fileName);
    ASSERT_TRUE(saved) << notifier.Texts().join('|').toStdString();
    EXPECT_EQ(fileName, Path(QStringLiteral("report.cqy")));
    EXPECT_TRUE(QFile::exists(fileName));
    EXPECT_EQ(Doc().LayoutFileName, fileName);
    EXPECT_EQ(Doc().SaveOptions().FcsStreamType, fst_link);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('|').toStdString();

    TLoadLayoutForm load;
    load.SetFolder(folder.path());
    load.show();
    QTRY_VERIFY(load.Frame()->FolderLoaded());
    QTRY_VERIFY((load.Frame()->SelectPath(fileName), load.Frame()->SelectedPath() == fileName));
    EXPECT_EQ(load.findChild<QLabel *>(QStringLiteral("lblNumPages"))->text(), QStringLiteral("3"));
    EXPECT_EQ(load.findChild<QLabel *>(QStringLiteral("lblNumHists"))->text(), QStringLiteral("1"));
    EXPECT_EQ(load.findChild<QLabel *>(QStringLiteral("lblNum2D"))->text(), QStringLiteral("1"));
    auto *group = load.findChild<QGroupBox *>(QStringLiteral("grpLayoutInfo"));
    EXPECT_TRUE(ButtonNamed(*group, QStringLiteral("Link"))->isChecked());
    // The master page's picture and one per page; the preview starts on page 1.
    ASSERT_EQ(load.Pictures().Count(), 4);
    EXPECT_EQ(load.SlideChanger()->PageText(), QStringLiteral("1/3"));
    auto *image = load.findChild<TPicturePreview *>(QStringLiteral("imgpreview"));
    EXPECT_FALSE(image->isHidden());
    EXPECT_EQ(image->Picture(), load.Pictures().GetMetafile(1));
    Shot(load, "load_layout.png");
    load.findChild<QAbstractButton *>(QStringLiteral("chkPreview"))->click();
    Shot(load, "load_layout_narrow.png");
    load.findChild<QAbstractButton *>(QStringLiteral("chkPreview"))->click();
    // The preview draws the page, with the objects on it (the fakes paint red).
    EXPECT_GT(RedPixels(image->grab().toImage()), 0);
    load.SlideChanger()->Forward();
    EXPECT_EQ(image->Picture(), load.Pictures().GetMetafile(2));
    EXPECT_EQ(RedPixels(image->grab().toImage()), 0);
    load.SlideChanger()->Last();
    EXPECT_EQ(image->Picture(), load.Pictures().GetMetafile(3));
    EXPECT_GT(RedPixels(image->grab().toImage()), 0);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('|').toStdString();
}

// A named layout proposes its name; the dialog's folder is the one asked for. Cancel writes
// nothing and leaves name, options and the modified state alone.
TEST_F(LayoutSaveOpen, CancelledDialogWritesNothing)
{
    FillThreePages();
    const QString earlier = Path(QStringLiteral("earlier.cqy"));
    Doc().LayoutFileName = earlier;
    const TFcsStreamType mode = Doc().SaveOptions().FcsStreamType;
    Doc().GetUndoManager()->SetModified(true);

    QString fileName;
    const bool saved = SaveThroughDialog(
        [&](TsaveLayoutForm &dialog) {
            EXPECT_EQ(dialog.Frame()->edtfilename->text(), QStringLiteral("earlier.cqy"));
            ButtonNamed(dialog, QStringLiteral("Embed"))->click();
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
        },
        fileName);
    EXPECT_FALSE(saved);
    EXPECT_EQ(fileName, QString());
    EXPECT_EQ(Doc().LayoutFileName, earlier);
    EXPECT_EQ(Doc().SaveOptions().FcsStreamType, mode);
    EXPECT_TRUE(Doc().GetUndoManager()->Modified());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('|').toStdString();
}

// Closing a changed untitled layout: Yes to saving it, then Cancel in "Save Layout", keeps the
// layout open and whole.
TEST_F(LayoutSaveOpen, YesThenCancelledSaveRefusesTheClose)
{
    FillThreePages();
    Doc().GetUndoManager()->SetModified(true);
    const size_t objects = Doc().Containers().size();
    notifier.answers = {INotifier::Answer::Yes};
    const bool closed = WithSaveDialog(
        [](TsaveLayoutForm &dialog) {
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
        },
        [&] { return Doc().closeLayoutQuery(); });
    EXPECT_FALSE(closed);
    EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("<untitled> has been changed. Do you want to save?")});
    EXPECT_EQ(Doc().Slides().GetSlideCount(), 3);
    EXPECT_EQ(Doc().Containers().size(), objects);
    EXPECT_TRUE(Doc().GetUndoManager()->Modified());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

} // namespace
