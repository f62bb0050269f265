// The layout window with its data-file tools: the window of files in memory (the menu
// command, after FCS File > Open, as the current-file lookup and as a drag source), the
// keyword folder every layout gets, and the File List window's keyword and search dialogs.

#include "document/ui/layout_window.h"

#include "document/class_factory.h"
#include "document/layout_fcs_files.h"
#include "document/ui/file_list_form.h"
#include "fcsdata/fcs_manager.h"
#include "fcsdata/ui/fcs_loaded_window.h"
#include "fcsdata/ui/keyword_dialog.h"
#include "fcsdata/ui/keyword_folder.h"
#include "fcsdata/ui/search_fcs_dialog.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/fake_page_roles.h"
#include "support/fcs_fixture_builder.h"
#include "support/recording_notifier.h"
#include "support/scripted_file_chooser.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Arms a poll that runs the action on the next active modal dialog of the given type. Call it
// before the click that opens the dialog: a modal dialog blocks the caller, and only its nested
// event loop lets this timer fire.
template <class TDialog> void WhenShown(std::function<void(TDialog &)> action)
{
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(5);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, action, ticks] {
        auto *dialog = qobject_cast<TDialog *>(QApplication::activeModalWidget());
        // Only ticks without the dialog count. After 600 of them at 5 ms, about 3 seconds, the
        // poll gives up without running the action, so the test must notice through its own later
        // checks.
        if (!dialog && ++*ticks < 600)
            return;
        // Stopped before the action, because an action may itself run the event loop, as the
        // search test does while waiting; a live timer would then enter the action a second time.
        timer->stop();
        timer->deleteLater();
        if (dialog)
            action(*dialog);
    });
    timer->start();
}

class FilesInMemoryTest : public ::testing::Test
{
protected:
    FilesInMemoryTest()
    {
        RegisterDocumentClasses(factory);
        RegisterRoleFakes(factory);
        options.SetDefaults();
        // Places the options file in the temporary folder, which is removed with the fixture.
        options.FileName = QDir(folder.path()).filePath(QStringLiteral("user.cfg"));
        window = std::make_unique<TLayoutWindow>(&factory);
        window->Document().SetUserOptions(&options);
        window->resize(900, 700);
        window->show();
        QApplication::processEvents();
    }
    // The window was given pointers to the factory and the options, so it has to go while both
    // still exist.
    ~FilesInMemoryTest() override { window.reset(); }

    tnewchild &Doc() { return window->Document(); }
    QString DataFile(const QString &name, const QString &cyt = QStringLiteral("C1"))
    {
        return FcsFixtureBuilder()
            .Parameter(16, "1024")
            .Events({{1}})
            .Keyword("$CYT", cyt)
            .WriteTo(QDir(folder.path()).filePath(name));
    }
    // The texts of the list in row order; empty when the window of files in memory does not exist.
    QStringList Entries() const
    {
        QStringList texts;
        if (TFCSLoaded *loaded = window->FilesInMemoryWindow())
            for (int i = 0; i < loaded->List()->count(); ++i)
                texts << loaded->List()->item(i)->text();
        return texts;
    }

    RecordingNotifier notifier;
    ScriptedFileChooser chooser;
    QTemporaryDir folder;
    tMyClassFactory factory;
    TUserOptions options;
    std::unique_ptr<TLayoutWindow> window;
};

TEST_F(FilesInMemoryTest, EveryLayoutGetsTheShippedKeywordFolder)
{
    EXPECT_EQ(Doc().GetKeywordDir(), DefaultKeywordDir());
}

TEST_F(FilesInMemoryTest, TheCommandShowsTheLoadedFilesAndTheLookupUsesTheSelection)
{
    Tfcs *a = Doc().FcsFiles().OpenFcs(DataFile("a.fcs"), 0);
    Tfcs *b = Doc().FcsFiles().OpenFcs(DataFile("b.fcs"), 0);
    ASSERT_TRUE(a && b);
    // Starts as true so that the false expected below proves the lookup wrote it: two files are
    // loaded, but there is no window to select in.
    bool open = true;
    EXPECT_EQ(window->FilesInMemorySelection(open), nullptr);
    EXPECT_FALSE(open);

    QAction *command = window->Action(QStringLiteral("mniFcsFilesInMemory"));
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    TFCSLoaded *loaded = window->FilesInMemoryWindow();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->isVisible());
    EXPECT_EQ(loaded->parentWidget(), window.get());
    EXPECT_EQ(Entries(), (QStringList{"a.fcs (1)", "b.fcs (1)"}));

    loaded->List()->setCurrentRow(1);
    EXPECT_EQ(window->FilesInMemorySelection(open), b);
    EXPECT_TRUE(open);
    // The document's own lookup gives the same file as the window's selection.
    EXPECT_EQ(Doc().FcsFiles().GetCurrentFcs(false, false, true), b);

    // A second command shows the same window again.
    command->trigger();
    EXPECT_EQ(window->FilesInMemoryWindow(), loaded);

    // Setting the flag directly does not go through the window, so the list is refreshed by hand
    // before its text is read.
    b->Modified = true;
    window->RefreshFilesInMemory();
    EXPECT_EQ(Entries()[1], "b.fcs (modified) (1)");

    loaded->close();
    QApplication::processEvents();
    // Plain event processing does not deliver a deferred delete posted at this loop level, so it
    // is sent explicitly. After it the layout window must have dropped its pointer rather than
    // keep a dangling one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->FilesInMemoryWindow(), nullptr);
}

TEST_F(FilesInMemoryTest, OpenShowsTheWindowWithTheOpenedFileSelected)
{
    // A file loaded beforehand gives the selection something to get wrong: it has to land on the
    // file just opened, not merely on the only entry.
    Doc().FcsFiles().OpenFcs(DataFile("first.fcs"), 0);
    // The answer is queued first, since the command asks the chooser while it is being triggered.
    chooser.Answer({DataFile("opened.fcs")});
    window->Action(QStringLiteral("Open1"))->trigger();
    TFCSLoaded *loaded = window->FilesInMemoryWindow();
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->SelectedFcs());
    EXPECT_TRUE(loaded->SelectedFcs()->FileName.endsWith("opened.fcs"));
}

TEST_F(FilesInMemoryTest, FileListKeywordButtonOpensTheSeveralFilesDialog)
{
    window->Action(QStringLiteral("mniFcsFileList"))->trigger();
    TFileListForm &list = window->FileListWindow();
    list.AddFiles({DataFile("k1.fcs"), DataFile("k2.fcs")}, true);
    auto *keywords = list.findChild<QPushButton *>("btnSelectKeywords");
    auto *search = list.findChild<QPushButton *>("btnSearchAdd");
    ASSERT_TRUE(keywords && search);
    EXPECT_TRUE(keywords->isEnabled());
    EXPECT_TRUE(search->isEnabled());

    WhenShown<Tkeyworddlg>([](Tkeyworddlg &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Please select one or more keywords");
        EXPECT_EQ(dialog.Grid()->columnCount(), 2);
        // The row is found by its text, so the test does not depend on the order of keywords. If
        // "$CYT" were not listed, nothing would be selected here and the keyword check after the
        // click would fail.
        for (int row = 0; row < dialog.Grid()->rowCount(); ++row)
            if (dialog.Grid()->item(row, 0)->text() == "$CYT")
                dialog.Grid()->selectRow(row);
        dialog.accept();
    });
    // Returns only after the armed action has accepted the dialog, so the chosen keywords can be
    // read at once.
    keywords->click();
    EXPECT_EQ(list.KeywordNames(), QStringList{"$CYT"});
}

TEST_F(FilesInMemoryTest, FileListSearchAddsWhatItFinds)
{
    const QString found = DataFile("found.fcs");
    window->Action(QStringLiteral("mniFcsFileList"))->trigger();
    TFileListForm &list = window->FileListWindow();
    WhenShown<TSearchFcsDlg>([this](TSearchFcsDlg &search) {
        search.FolderEdit()->setText(folder.path());
        search.MaskEdit()->setText("found.fcs");
        ASSERT_TRUE(search.FindClicked());
        // The search goes on after the click that starts it. Waiting runs the event loop, for up
        // to 20 seconds, so that the selection below covers the finished result.
        ASSERT_TRUE(QTest::qWaitFor([&search] { return !search.Searching(); }, 20000));
        search.SelectAll();
        search.AddToFileListClicked();
        // Rejecting only closes the dialog; the files were handed to the list in the step before
        // and stay there.
        search.reject();
    });
    list.findChild<QPushButton *>("btnSearchAdd")->click();
    EXPECT_EQ(list.FileNames(), QStringList{found});
}

} // namespace
