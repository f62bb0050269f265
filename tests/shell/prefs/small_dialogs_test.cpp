// The shell's small windows offscreen: splash, about box, heap monitor, send warning, the user
// choice over a folder of options files and the start-up dialog.

#include "shell/ui/about_box.h"
#include "shell/ui/memory_form.h"
#include "shell/ui/send_warning_form.h"
#include "shell/ui/splash_form.h"
#include "shell/ui/startup_options_form.h"
#include "shell/ui/startup_options_frame.h"
#include "shell/ui/user_pick_form.h"

#include "pageobjects/useroptions/user_configuration_file.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/dialog_driver.h"
#include "support/recording_notifier.h"
#include "tests/shell/prefs/modal_driver.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>

namespace {

// ---- splash ------------------------------------------------------------------------------------

TEST(Splash, TakesThePictureSizeAndReportsAMissingPicture)
{
    // The recorder is never handed to the form, yet the form's messages land in it, so it has to
    // exist before the first splash is built.
    RecordingNotifier notifier;
    Tsplashform splash(QStringLiteral(CQ_SOURCE_DIR "/assets/fcslog.bmp"));
    EXPECT_TRUE(splash.HasPicture());
    ASSERT_FALSE(splash.Logo()->pixmap().isNull());
    // The window is compared with the loaded picture and not with fixed numbers, so a bitmap of
    // another size does not break the test.
    EXPECT_EQ(splash.size(), splash.Logo()->pixmap().size());
    EXPECT_TRUE(splash.Logo()->hasScaledContents());
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(notifier.messages.isEmpty());

    QTemporaryDir dir;
    // The name and the first two bytes are those of a bitmap, so this file fails only when its
    // contents are decoded, unlike the missing one, which fails on opening.
    QFile broken(dir.filePath(QStringLiteral("fcslog.bmp")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("BM not a picture");
    // Closing flushes the bytes to disk before the form reads the file through its own handle.
    broken.close();
    for (const QString &file : {dir.filePath(QStringLiteral("missing.bmp")), broken.fileName()}) {
        // Without this the second pass would find the first pass's error as well, and the check
        // for exactly one message would fail.
        notifier.messages.clear();
        Tsplashform plain(file);
        EXPECT_FALSE(plain.HasPicture());
        ASSERT_EQ(notifier.messages.size(), 1) << file.toStdString();
        EXPECT_EQ(notifier.messages.first().kind, RecordingNotifier::Kind::Error);
        EXPECT_TRUE(notifier.messages.first().text.startsWith(file));
        // With no picture to take a size from, the window must still come up with a usable width.
        EXPECT_GT(plain.width(), 0);
    }
}

// ---- about box -----------------------------------------------------------------------------------

TEST(AboutBox, ShowsTheVersionAndTheNotice)
{
    TAboutBox box;
    box.SetVersion(QStringLiteral("2.00.0012"));
    DialogDriver d(&box);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About Cytoquill"));
    // SetVersion fills only the part after the fixed prefix of this label. The separate "Version"
    // label keeps its own text.
    EXPECT_EQ(d.Find<QLabel>(QStringLiteral("buildlbl"))->text(), QStringLiteral("Version number: 2.00.0012"));
    EXPECT_EQ(d.Find<QLabel>(QStringLiteral("ProductName"))->text(), QStringLiteral("Cytoquill"));
    EXPECT_EQ(d.Find<QLabel>(QStringLiteral("Version"))->text(), QStringLiteral("Version 2"));
    EXPECT_EQ(d.Find<QLabel>(QStringLiteral("Comments"))->text(),
              QStringLiteral("Cytoquill is for research use only and is not for clinical use."));
}

// ---- heap monitor ----------------------------------------------------------------------------------

class FakeHeap final : public IHeapFigures
{
public:
    // The figure is borrowed through a pointer because the form takes ownership of the fake. The
    // test can then still change the value by writing to its own variable, which has to outlive
    // the form.
    explicit FakeHeap(int64_t *allocated) : m_allocated(allocated) {}
    int64_t CommittedBytes() override { return 1 << 20; }
    int64_t AllocatedBytes() override { return *m_allocated; }

private:
    int64_t *m_allocated;
};

// Reads a label back as a number through the default locale, so that digits grouped as "5,000"
// give 5000. A failed conversion returns 0, which is also the expected figure right after a tare,
// hence the separate check of the flag.
qlonglong Shown(const QLabel *label)
{
    bool ok = false;
    const qlonglong value = QLocale().toLongLong(label->text(), &ok);
    EXPECT_TRUE(ok) << label->text().toStdString();
    return value;
}

TEST(HeapMonitor, CountsFromTheTareAndGoesNegative)
{
    int64_t allocated = 5000;
    // The variable is declared before the form and is therefore destroyed after it, so the fake's
    // pointer stays valid as long as the form lives.
    TmemoryForm form(nullptr, std::make_unique<FakeHeap>(&allocated));
    EXPECT_EQ(form.Timer()->interval(), 250);
    EXPECT_TRUE(form.Timer()->isActive());
    EXPECT_EQ(Shown(form.CommittedLabel()), 1 << 20);
    // The labels are filled without a call to Refresh, and until the first tare the full allocated
    // figure is shown.
    EXPECT_EQ(Shown(form.AllocatedLabel()), 5000);
    // The click stores the current 5000 as the tare and redraws at once: the label reads 0 before
    // any Refresh from the test.
    DialogDriver(&form).Click(QStringLiteral("btnTare"));
    EXPECT_EQ(form.Tare(), 5000);
    EXPECT_EQ(Shown(form.AllocatedLabel()), 0);
    allocated = 7500;
    // Calling Refresh directly avoids waiting for the 250 ms timer. The label then shows 7500 -
    // 5000 = 2500.
    form.Refresh();
    EXPECT_EQ(Shown(form.AllocatedLabel()), 2500);
    // Freed more than was allocated since the tare.
    allocated = 1000;
    // 1000 - 5000 gives -4000. The difference must stay signed, since an unsigned one would wrap
    // to a huge number here.
    form.Refresh();
    EXPECT_EQ(Shown(form.AllocatedLabel()), -4000);
}

TEST(HeapMonitor, TheProcessAllocatorSeesABigBlock)
{
    std::unique_ptr<IHeapFigures> heap = MakeSystemHeapFigures();
    const int64_t before = heap->AllocatedBytes();
    // 64 MiB is large enough that small allocations made elsewhere between the two readings hardly
    // matter to the difference.
    constexpr size_t kBlock = size_t(64) << 20;
    // Writing through a volatile pointer keeps the compiler from dropping the block as unused. The
    // first and the last byte are both touched.
    auto *block = static_cast<volatile char *>(std::malloc(kBlock));
    ASSERT_NE(block, nullptr);
    block[0] = 1;
    block[kBlock - 1] = 1;
    EXPECT_GE(heap->AllocatedBytes() - before, int64_t(kBlock));
    // The committed figure need not cover the allocated one exactly: it may fall short by up to
    // one block of this size.
    EXPECT_GE(heap->CommittedBytes(), heap->AllocatedBytes() - int64_t(kBlock));
    // free takes a plain void pointer, so the volatile qualifier has to be cast away first.
    std::free(const_cast<char *>(block));
}

// ---- send warning ----------------------------------------------------------------------------------

TEST(SendWarning, AnswerAndShowAgain)
{
    struct Case
    {
        bool checkNever;
        const char *button;
        bool yes;
    };
    // The answer and the check box are independent: ticking the box is tried with Yes as well as
    // with No, and the button alone decides the returned value.
    for (const Case c : {Case{false, "btnYes", true}, Case{true, "btnYes", true}, Case{true, "btnNo", false}}) {
        // The handler has to be registered before the call that opens the dialog, because that
        // call does not return until the dialog is closed.
        WhenModal([c](QWidget *dialog) {
            DialogDriver d(dialog);
            if (c.checkNever)
                d.Click(QStringLiteral("chkShowInFuture"));
            d.Click(QString::fromLatin1(c.button));
        });
        bool showAgain = !c.checkNever;
        const bool answer = WarnSendMessagePostingWarning(nullptr)(showAgain);
        EXPECT_EQ(answer, c.yes) << c.button;
        EXPECT_EQ(showAgain, !c.checkNever);
    }
    TwarnSendMessageForm form;
    EXPECT_TRUE(form.ShowAgain());
    // The box works the opposite way from its name: ticked means the warning is not to be shown
    // again, so ShowAgain is the inverse of its state.
    form.ShowInFutureBox()->setChecked(true);
    EXPECT_FALSE(form.ShowAgain());
}

// ---- user choice -------------------------------------------------------------------------------------

class UserPick : public testing::Test
{
protected:
    // The form is a member and is built before this body runs, at a time when the folder does not
    // exist yet. The list is therefore filled explicitly at the end, once the three files are
    // written.
    UserPick()
    {
        QDir().mkpath(folder.path());
        for (const char *name : {"Default", "Anna", "lab.2"}) {
            TUserOptions options;
            options.SetDefaults();
            options.UserName = QString::fromLatin1(name);
            options.SaveToFile(folder.filePath(QString::fromLatin1(name) + QStringLiteral(".fcg")));
        }
        // Stands in for the prompt. Each call takes the next queued name, and an empty queue
        // answers false, so no test waits for input.
        form.AskNewName = [this](QString &name) {
            if (names.empty())
                return false;
            name = names.front();
            names.pop_front();
            return true;
        };
        form.FillNames();
    }
    QStringList Listed() const
    {
        QStringList out;
        for (int n = 0; n < form.NameList()->count(); ++n)
            out << form.NameList()->item(n)->text();
        return out;
    }
    // A failed assertion leaves only this helper and not the calling test, which would go on with
    // the earlier selection.
    void Select(const QString &name)
    {
        const auto items = form.NameList()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        form.NameList()->setCurrentItem(items.first());
    }
    // A missing file and an empty one both give an empty array, so a comparison of two users means
    // something only if the file is known to exist.
    QByteArray Bytes(const QString &user) const
    {
        QFile file(folder.filePath(user + QStringLiteral(".fcg")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The users' folder, with a parent of its own that nothing else writes into.
    QTemporaryDir root;
    // Members are initialised in the order they are declared: the folder needs root's path and the
    // form needs the folder's, so these three must not change places.
    QDir folder{root.filePath(QStringLiteral("users"))};
    RecordingNotifier notifier;
    std::deque<QString> names;
    Tuserpickform form{folder.path()};
};

TEST_F(UserPick, ListsEveryUserFileWithItsOwnName)
{
    // Another folder beside it holds files that are no users of this one.
    QFile(folder.filePath(QStringLiteral("DEFAULT.FCG"))).open(QIODevice::WriteOnly);
    // The temporary QFile closes at the end of the statement and leaves an empty file behind.
    QFile(folder.filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
    form.FillNames();
    // Default leads although Anna sorts before it. DEFAULT.FCG adds no second entry for the
    // default user, and notes.txt is left out for its extension.
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("Default"), QStringLiteral("Anna"), QStringLiteral("lab.2")}));
    EXPECT_EQ(form.SelectedUser(), QStringLiteral("Default"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("User Selection"));
    // "lab.2" stands for its own file.
    Select(QStringLiteral("lab.2"));
    // Only the final extension may be cut from a file name. Cutting at the first dot would list
    // this user as "lab" and lead to another file.
    EXPECT_EQ(UserConfigurationPath(form.SelectedUser(), folder.path()), folder.filePath(QStringLiteral("lab.2.fcg")));
}

TEST_F(UserPick, NewUserCopiesTheSelectedUserOrRefusesTheName)
{
    names = {QStringLiteral("Anna")};
    form.btnNewClick();
    EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("Anna already exists")});
    // The refused name ends up selected. The next step depends on it, because the selected user is
    // the one whose file is copied to Bert.
    EXPECT_EQ(form.SelectedUser(), QStringLiteral("Anna"));

    // The blanks around the name are trimmed before it is checked and used, so the file is called
    // Bert.fcg.
    names = {QStringLiteral(" Bert ")};
    form.btnNewClick();
    ASSERT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("Bert.fcg"))));
    EXPECT_EQ(Bytes(QStringLiteral("Bert")), Bytes(QStringLiteral("Anna")));
    EXPECT_TRUE(Listed().contains(QStringLiteral("Bert")));

    // A user without a file of their own gives a file of defaults.
    QFile::remove(folder.filePath(QStringLiteral("Anna.fcg")));
    // The list was last filled while the file was still there, so Anna's row is still found
    // although nothing is left to copy.
    Select(QStringLiteral("Anna"));
    names = {QStringLiteral("Cleo")};
    form.btnNewClick();
    TUserOptions cleo;
    cleo.LoadFromFile(folder.filePath(QStringLiteral("Cleo.fcg")));
    TUserOptions defaults;
    defaults.SetDefaults();
    EXPECT_EQ(cleo.MaxUndoItems, defaults.MaxUndoItems);
    // The new file holds the defaults unchanged. Even the user name inside is the default one, not
    // "Cleo".
    EXPECT_EQ(cleo.UserName, defaults.UserName);

    const QStringList before = QDir(folder.path()).entryList(QDir::Files);
    // The parent is listed too, because "../x" would put its file there and a look into the users'
    // folder alone would miss it.
    const QString parentEntries = QDir(folder.path() + QStringLiteral("/..")).entryList().join(QLatin1Char('|'));
    // The names cover path separators, a blank that trims to nothing, a dot and a length of 65. A
    // dot is refused for a new user although "lab.2", already on disk, is listed and can be
    // chosen.
    for (const QString &bad : {QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral(" "), QStringLiteral("x.y"),
                               QString(65, QLatin1Char('n'))}) {
        notifier.messages.clear();
        names = {bad};
        const int count = form.NameList()->count();
        form.btnNewClick();
        // The message quotes the name as it was typed, so for the single blank it starts with two
        // spaces.
        EXPECT_EQ(notifier.Texts(), QStringList{bad + QStringLiteral(" is not a valid user name. Please only use "
                                                                     "letters and numbers in a user name")});
        EXPECT_EQ(form.NameList()->count(), count);
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before);
    EXPECT_EQ(QDir(folder.path() + QStringLiteral("/..")).entryList().join(QLatin1Char('|')), parentEntries);

    // A file of that name that is not listed is never replaced.
    QFile stray(folder.filePath(QStringLiteral("Dora.fcg")));
    // The file appears after the last click and is not in the list, so a check against the listed
    // names cannot catch it. The disk has to be consulted before writing.
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("keep");
    stray.close();
    notifier.messages.clear();
    names = {QStringLiteral("Dora")};
    form.btnNewClick();
    // A listed name is answered with "already exists", while a clash found only on disk gives this
    // general failure.
    EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("Create new user failed!")});
    EXPECT_EQ(Bytes(QStringLiteral("Dora")), QByteArray("keep"));
}

TEST_F(UserPick, DeleteRemovesOnlyThatUser)
{
    // Default is selected once the list is filled, so this click aims at it. The refusal is the
    // only message: no confirmation is asked first.
    form.btnDeleteClick();
    EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("Cannot delete the default user")});
    ASSERT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("Default.fcg"))));

    Select(QStringLiteral("Anna"));
    notifier.messages.clear();
    notifier.answers = {INotifier::Answer::No};
    form.btnDeleteClick();
    EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("Are you sure you want to delete Anna ?")});
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("Anna.fcg"))));

    notifier.answers = {INotifier::Answer::Yes};
    // Anna is still selected after the No, so the same click asks again and this time goes
    // through.
    form.btnDeleteClick();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Anna.fcg"))));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("lab.2.fcg"))));
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("Default"), QStringLiteral("lab.2")}));
    // With the deleted row gone the selection returns to Default, so a user stays selected for the
    // next action.
    EXPECT_EQ(form.SelectedUser(), QStringLiteral("Default"));
}

TEST_F(UserPick, ClosesOnlyThroughOkWithASelection)
{
    // A Qt list keeps its selected items and its current row separately, so both are reset to
    // leave the form without any choice.
    form.NameList()->clearSelection();
    form.NameList()->setCurrentRow(-1);
    WhenModal([this](QWidget *dialog) {
        DialogDriver d(dialog);
        // Escape and the close box are refused; OK without a selection too.
        QTest::keyClick(dialog, Qt::Key_Escape);
        dialog->close();
        d.Click(QStringLiteral("btnOk"));
        EXPECT_TRUE(dialog->isVisible());
        // Exactly one message after three attempts: Escape and the close box are refused silently,
        // and only OK gives the reason.
        EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("Please select a user")});
        Select(QStringLiteral("lab.2"));
        d.Click(QStringLiteral("btnOk"));
    });
    // Execute runs the dialog, so the handler above does its work inside this call. The name
    // returned is the one selected when OK was finally accepted.
    EXPECT_EQ(form.Execute(), QStringLiteral("lab.2"));
}

// ---- start-up frame and dialog -----------------------------------------------------------------------

QStringList Layouts(int count)
{
    QStringList out;
    for (int n = 0; n < count; ++n)
        out << QStringLiteral("/layouts/l%1.cqy").arg(n);
    return out;
}

TEST(StartupFrame, ImpossibleChoicesFallBackToANewLayout)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("default.cqy"));
    QFile(existing).open(QIODevice::WriteOnly);
    struct Case
    {
        TStartupChoices choice;
        int recent;
        QString defaultLayout;
        TStartupChoices expected;
    };
    // A recent layout counts by its presence in the list alone: the two paths in the second row
    // are created by no test and sc_Same still stands. The default layout must exist on disk, so
    // both a missing file and an empty name fall back to sc_New.
    const Case cases[] = {
        {sc_Same, 0, existing, sc_New},
        {sc_Same, 2, existing, sc_Same},
        {sc_Default, 2, dir.filePath(QStringLiteral("missing.cqy")), sc_New},
        {sc_Default, 2, QString(), sc_New},
        {sc_Default, 0, existing, sc_Default},
        {sc_OpenDlg, 0, QString(), sc_OpenDlg},
    };
    for (const Case &c : cases) {
        TStartupOptions options;
        options.choice = c.choice;
        options.prevLayouts = Layouts(c.recent);
        options.defaultLayout = c.defaultLayout;
        TfrmStartupOptions frame;
        // The frame keeps the pointer and writes the corrected choice straight into the record, so
        // the record is declared first and outlives the frame.
        frame.SetStartupOptions(&options);
        DialogDriver d(&frame);
        EXPECT_EQ(options.choice, c.expected) << int(c.choice) << " " << c.recent;
        EXPECT_EQ(d.Enabled(QStringLiteral("radSame")), c.recent > 0);
        EXPECT_EQ(d.Enabled(QStringLiteral("radDefault")), c.defaultLayout == existing);
        // Indexed by the enum value, so the order here has to follow that of TStartupChoices.
        const char *radios[] = {"radNew", "radOpendlg", "radSame", "radDefault"};
        EXPECT_TRUE(d.Find<QRadioButton>(QString::fromLatin1(radios[c.expected]))->isChecked());
    }
}

TEST(StartupFrame, ListsFiveRecentLayoutsAndOnlySelectsAListedOne)
{
    struct Case
    {
        int recent;
        int prevIndex;
        int expected;
    };
    // At most five rows are shown, so index 5 falls back to 0 although the record holds seven
    // layouts. Index 4 would fit five rows but not the three of the last case, and -1 is rejected
    // as well.
    for (const Case c : {Case{7, 3, 3}, Case{7, 5, 0}, Case{6, 7, 0}, Case{7, -1, 0}, Case{3, 4, 0}}) {
        TStartupOptions options;
        options.choice = sc_Same;
        options.prevLayouts = Layouts(c.recent);
        options.prevIndex = c.prevIndex;
        TfrmStartupOptions frame;
        frame.SetStartupOptions(&options);
        auto *list = DialogDriver(&frame).Find<QListWidget>(QStringLiteral("lstRecent"));
        EXPECT_EQ(list->count(), std::min(c.recent, 5));
        EXPECT_EQ(options.prevIndex, c.expected) << c.recent << " " << c.prevIndex;
        EXPECT_EQ(list->currentRow(), c.expected);
        // What start-up opens is the entry shown.
        EXPECT_EQ(options.GetPrevLayout(), list->currentItem()->text());
    }
}

TEST(StartupFrame, ClicksWriteTheRecord)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("mine.cqy"));
    QFile(existing).open(QIODevice::WriteOnly);
    TStartupOptions options;
    options.prevLayouts = Layouts(3);
    TfrmStartupOptions frame;
    int changes = 0;
    frame.SetOnChange([&] { ++changes; });
    frame.SetStartupOptions(&options);
    // Loading a record into the controls must not count as a change by the user.
    EXPECT_EQ(changes, 0);
    DialogDriver d(&frame);
    auto *list = d.Find<QListWidget>(QStringLiteral("lstRecent"));
    const QRect second = list->visualItemRect(list->item(2));
    frame.show();
    // visualItemRect gives viewport coordinates, so the click has to go to the viewport and not to
    // the list widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(options.prevIndex, 2);
    // Picking a recent layout also switches the choice to sc_Same, without a click on its radio
    // button.
    EXPECT_EQ(options.choice, sc_Same);
    d.Click(QStringLiteral("radOpendlg"));
    EXPECT_EQ(options.choice, sc_OpenDlg);
    d.Type(QStringLiteral("edtDefault"), existing);
    EXPECT_EQ(options.defaultLayout, existing);
    // Typing the name of an existing file selects the default layout by itself.
    EXPECT_EQ(options.choice, sc_Default);
    // The extra letter makes a name that does not exist, so the choice drops to sc_New and the
    // radio button is disabled again.
    d.Type(QStringLiteral("edtDefault"), existing + QStringLiteral("x"));
    EXPECT_EQ(options.choice, sc_New);
    EXPECT_FALSE(d.Enabled(QStringLiteral("radDefault")));
    d.Click(QStringLiteral("chkShowOnStartup"));
    EXPECT_FALSE(options.showOnStartup);
    // Five actions above each change the record. It is a lower bound because typing may report
    // more than one change for a single text.
    EXPECT_GE(changes, 5);
}

TEST(StartupDialog, EditsACopyAndADoubleClickAccepts)
{
    TStartupOptions options;
    options.prevLayouts = Layouts(4);
    options.choice = sc_New;
    WhenModal([](QWidget *dialog) {
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lstRecent"));
        ASSERT_NE(list, nullptr);
        const QPoint at = list->visualItemRect(list->item(1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    });
    // The dialog works on a copy that is written back only on acceptance. The double click on the
    // second row accepts without OK, so the choice becomes sc_Same with index 1.
    EXPECT_TRUE(EditStartupOptionsInDialog(nullptr, options, QStringLiteral("Welcome, Anna")));
    EXPECT_EQ(options.choice, sc_Same);
    EXPECT_EQ(options.prevIndex, 1);

    // Cancel leaves the caller's record alone.
    WhenModal([](QWidget *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Welcome"));
        DialogDriver d(dialog);
        // This changes only the dialog's copy. The caller's record keeps the sc_Same from the
        // first half, which is what the last check looks for.
        d.Click(QStringLiteral("radNew"));
        d.Click(QStringLiteral("btnCancel"));
    });
    EXPECT_FALSE(EditStartupOptionsInDialog(nullptr, options, QStringLiteral("Welcome")));
    EXPECT_EQ(options.choice, sc_Same);
}

} // namespace
