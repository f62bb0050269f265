// The Preferences dialog offscreen: OK only after a change, what OK stores and writes, Cancel,
// the General page's fields and the page frames.

#include "shell/ui/option_form.h"

#include "platform/error.h"
#include "support/dialog_driver.h"
#include "support/recording_notifier.h"
#include "tests/shell/prefs/modal_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the Preferences dialog modally over options saved in a temporary folder, then compares
// three places: the dialog's own copy, the file on disk and the caller's options. A test hands Run
// a script; Run arms WhenModal and calls Execute, which blocks until the script has ended the
// dialog, and afterwards copies the dialog's options into edited. Stored loads the file again, so
// memory and disk are checked apart. A script has to end the dialog itself, or Execute does not
// return and the test hangs.
class OptionForm : public testing::Test
{
protected:
    OptionForm()
    {
        // The grid values differ from nothing typed in the tests; GeneralPageFields expects
        // exactly 0.25 and stinches back. Save comes last so that the file starts out equal to
        // live.
        live.SetDefaults();
        live.FileName = folder.filePath(QStringLiteral("Anna.fcg"));
        live.UserName = QStringLiteral("Anna");
        live.gridspacing = 0.25f;
        live.gridsizetype = stinches;
        live.Save();
    }
    TUserOptions Stored() const
    {
        // A fresh object is loaded on each call, so a value can only come from the file and not
        // from the dialog or live.
        TUserOptions read;
        read.LoadFromFile(live.FileName);
        return read;
    }
    // Runs the dialog over the live options; drive ends it.
    bool Run(std::function<void(Toptionform &form, DialogDriver &d)> drive)
    {
        // The form gets the address of multiUser, so its checkbox changes the fixture's flag
        // directly, beside the options record.
        Toptionform form(&multiUser);
        form.SetUserOptions(live);
        // This has to come before Execute, which does not return while the dialog is open; the
        // timer then fires inside the dialog's event loop. Holding form by reference works because
        // form outlives that loop.
        WhenModal([&form, drive](QWidget *) {
            DialogDriver d(&form);
            drive(form, d);
        });
        const bool ok = form.Execute();
        // Copied after Cancel as well as after OK, and before form is destroyed at the end of Run.
        edited.Assign(form.GetUserOptions());
        return ok;
    }

    QTemporaryDir folder;
    RecordingNotifier notifier;
    TUserOptions live;
    TUserOptions edited;
    bool multiUser = true;
};

TEST_F(OptionForm, ExecuteNeedsTheOptions)
{
    Toptionform form;
    // The exception is caught by hand so that its message can be compared too, not just its type.
    try {
        form.Execute();
        ADD_FAILURE() << "ran without options";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("OptionForm.execute was called before UserOptions was assigned."));
    }
}

TEST_F(OptionForm, OkWaitsForAChangeAndWritesTheFile)
{
    const bool ok = Run([](Toptionform &form, DialogDriver &d) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Preferences"));
        // The dialog opens on page 0; the loop below visits the other five and comes back to it,
        // since edtName is typed there.
        EXPECT_EQ(form.PageControl()->currentIndex(), 0);
        EXPECT_FALSE(form.OkButton()->isEnabled());
        // Pages are shown without a change.
        for (int page : {1, 2, 3, 4, 5, 0})
            form.PageControl()->setCurrentIndex(page);
        EXPECT_FALSE(form.OkButton()->isEnabled());
        d.Type(QStringLiteral("edtName"), QStringLiteral("Anna B"));
        EXPECT_TRUE(form.OkButton()->isEnabled());
        form.OkButton()->click();
    });
    EXPECT_TRUE(ok);
    // After OK the new name is in the dialog's copy and in the file, while live still holds the
    // old one: a caller has to take over GetUserOptions itself.
    EXPECT_EQ(edited.UserName, QStringLiteral("Anna B"));
    EXPECT_EQ(Stored().UserName, QStringLiteral("Anna B"));
    // The live options are the caller's to change.
    EXPECT_EQ(live.UserName, QStringLiteral("Anna"));
}

TEST_F(OptionForm, AFailedWriteKeepsTheDialogOpen)
{
    // The folder "gone" is never created, so the file cannot be written there.
    live.FileName = folder.filePath(QStringLiteral("gone/Anna.fcg"));
    const bool ok = Run([this](Toptionform &form, DialogDriver &d) {
        d.Type(QStringLiteral("edtName"), QStringLiteral("Anna B"));
        form.OkButton()->click();
        // The click has returned, yet the dialog is still open with one message reported. The
        // script must therefore end it through Cancel, which makes Execute return false.
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(notifier.messages.size(), 1);
        d.Click(QStringLiteral("btnCancel"));
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(QFileInfo::exists(live.FileName));
}

TEST_F(OptionForm, CancelAndTheCloseBoxWriteNothing)
{
    // The bytes are taken before any dialog runs. Comparing raw bytes later catches a change in
    // any field, not just in the two edited here.
    const QByteArray before = [&] {
        QFile f(live.FileName);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The first round leaves through Cancel, the second through the close box; both must discard
    // edits made on two different pages.
    for (bool closeBox : {false, true}) {
        const bool ok = Run([closeBox](Toptionform &form, DialogDriver &d) {
            d.Type(QStringLiteral("edtName"), QStringLiteral("Someone"));
            // Page 3 has to be current before the click, because chkAutoSave exists only while its
            // page is shown.
            form.PageControl()->setCurrentIndex(3);
            d.Click(QStringLiteral("chkAutoSave"));
            if (closeBox)
                form.close();
            else
                d.Click(QStringLiteral("btnCancel"));
        });
        EXPECT_FALSE(ok);
        QFile f(live.FileName);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    }
    EXPECT_TRUE(multiUser);
}

TEST_F(OptionForm, GeneralPageFields)
{
    // These starting values differ from the results the cases expect, so a dialog that stored
    // nothing would fail.
    live.FileListDragAction = fldNothing;
    live.clipCopyMode = pfJPG;
    live.DefaultCompensation = dc_none;
    live.skipnum = 4;
    live.MaxUndoItems = 30;
    struct Case
    {
        const char *name;
        std::function<void(DialogDriver &d)> change;
        std::function<void(const TUserOptions &o)> check;
    };
    // Each case gets its own dialog over the same unchanged live options, so edits do not add up
    // from one case to the next.
    const Case cases[] = {
        {"cmbClipFormat",
         [](DialogDriver &d) {
             auto *box = d.Find<QComboBox>(QStringLiteral("cmbClipFormat"));
             EXPECT_EQ(box->currentText(), QStringLiteral("JPEG"));
             box->setCurrentIndex(2);
             // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so
             // the test emits it to reach the dialog's handler.
             emit box->activated(2);
         },
         [](const TUserOptions &o) { EXPECT_EQ(o.clipCopyMode, pfMetafile); }},
        {"comFileListDrag",
         [](DialogDriver &d) {
             auto *box = d.Find<QComboBox>(QStringLiteral("comFileListDrag"));
             // The stored fldNothing is displayed as "prompt me". Activating that entry without
             // moving the selection already counts as a change and turns the stored value into
             // fldPrompt.
             EXPECT_EQ(box->currentText(), QStringLiteral("prompt me"));
             EXPECT_EQ(box->count(), 3);
             emit box->activated(box->currentIndex());
         },
         [](const TUserOptions &o) { EXPECT_EQ(o.FileListDragAction, fldPrompt); }},
        {"cmbDefaultComp",
         [](DialogDriver &d) {
             auto *box = d.Find<QComboBox>(QStringLiteral("cmbDefaultComp"));
             box->setCurrentIndex(3);
             emit box->activated(3);
         },
         [](const TUserOptions &o) { EXPECT_EQ(o.DefaultCompensation, dc_fcs_default); }},
        {"nedMaxUndo",
         [](DialogDriver &d) {
             auto *box = d.Find<QSpinBox>(QStringLiteral("nedMaxUndo"));
             EXPECT_EQ(box->minimum(), 1);
             EXPECT_EQ(box->maximum(), 1000);
             // With a range of 1 to 1000 the minus sign has no effect: "-250" ends as 250, not as
             // the minimum 1.
             d.Type(QStringLiteral("nedMaxUndo"), QStringLiteral("-250"));
             // Turns the typed text into the value now, without waiting for Enter or a loss of
             // focus.
             box->interpretText();
         },
         [](const TUserOptions &o) { EXPECT_EQ(o.MaxUndoItems, 250); }},
        {"npinc",
         [](DialogDriver &d) {
             d.Type(QStringLiteral("npinc"), QStringLiteral("12"));
         },
         [](const TUserOptions &o) { EXPECT_EQ(o.skipnum, 12); }},
        {"npinc empty",
         [](DialogDriver &d) {
             // An emptied edit is not read as 0: skipnum keeps the 4 set above. The second click
             // gives the case a change besides the empty text.
             d.Type(QStringLiteral("npinc"), QString());
             d.Click(QStringLiteral("incoverlay"));
         },
         [](const TUserOptions &o) { EXPECT_EQ(o.skipnum, 4); }},
        {"multiuser",
         [](DialogDriver &d) { d.Click(QStringLiteral("multiuser")); },
         [this](const TUserOptions &) { EXPECT_FALSE(multiUser); }},
        {"edtEmail",
         [](DialogDriver &d) { d.Type(QStringLiteral("edtEmail"), QStringLiteral("anna@lab.example")); },
         [](const TUserOptions &o) { EXPECT_EQ(o.UserEmail(), QStringLiteral("anna@lab.example")); }},
    };
    for (const Case &c : cases) {
        // The multiuser case clears this flag through the form's pointer, so it is set again for
        // each case.
        multiUser = true;
        const bool ok = Run([&c](Toptionform &form, DialogDriver &d) {
            // isVisibleTo asks whether the field itself is hidden within the form, whatever the
            // state of the window.
            EXPECT_FALSE(d.Find<QWidget>(QStringLiteral("nedGrdSpace"))->isVisibleTo(&form));
            c.change(d);
            // click() does nothing on a disabled button, so the change made by the case must have
            // enabled OK for the dialog to end.
            EXPECT_TRUE(form.OkButton()->isEnabled()) << c.name;
            form.OkButton()->click();
        });
        ASSERT_TRUE(ok) << c.name;
        SCOPED_TRACE(c.name);
        c.check(edited);
        c.check(Stored());
        // The hidden grid fields go back as they came.
        EXPECT_FLOAT_EQ(edited.gridspacing, 0.25f);
        EXPECT_EQ(edited.gridsizetype, stinches);
    }
}

TEST_F(OptionForm, FolderEditsWarnAndEnableOk)
{
    const QString missing = folder.filePath(QStringLiteral("nowhere"));
    const bool ok = Run([&](Toptionform &form, DialogDriver &d) {
        d.TypeAndLeave(QStringLiteral("edtSelDir"), missing);
        // Once for each leave (the focus may leave more than once here).
        ASSERT_FALSE(notifier.messages.isEmpty());
        // The list was checked for being non-empty first; otherwise this loop would pass without
        // comparing anything.
        for (const auto &m : notifier.messages)
            EXPECT_EQ(m.text, missing + QStringLiteral(" does not exist"));
        EXPECT_TRUE(form.OkButton()->isEnabled());
        // Emptied so that the next check sees only messages caused by the existing folder.
        notifier.messages.clear();
        d.TypeAndLeave(QStringLiteral("edtLayoutDir"), folder.path());
        EXPECT_TRUE(notifier.messages.isEmpty());
        // The dialog closing (and going) with the focus in a folder edit is no leave.
        d.Type(QStringLiteral("edtSelDir"), missing);
        form.OkButton()->click();
    });
    ASSERT_TRUE(ok);
    // Run has returned, so this also covers the destruction of the form, not just the OK click.
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join(QLatin1Char('\n')).toStdString();
    // The text is stored anyway.
    EXPECT_EQ(edited.datadirectory, missing);
    EXPECT_EQ(edited.DefaultLayoutDir, folder.path());
}

TEST_F(OptionForm, PageFramesEditTheCopy)
{
    // Starts as true so that the single click below has to store false.
    live.startupOptions.showOnStartup = true;
    const bool ok = Run([](Toptionform &form, DialogDriver &d) {
        EXPECT_EQ(d.Pages(), (QStringList{QStringLiteral("General"), QStringLiteral("Statistics"), QStringLiteral("Plots"),
                                          QStringLiteral("Save"), QStringLiteral("TextBoxes"), QStringLiteral("Startup")}));
        QStringList captions;
        for (int n = 0; n < form.PageControl()->count(); ++n)
            captions << form.PageControl()->tabText(n);
        // The caption has a space that the page name "TextBoxes" lacks, so the two are not
        // interchangeable for lookups.
        EXPECT_EQ(captions.at(4), QStringLiteral("Text Boxes"));
        // The General page has no separate frame; PageFrame is null until another page is chosen.
        EXPECT_EQ(form.PageFrame(), nullptr);
        form.PageControl()->setCurrentIndex(5);
        auto *group = qobject_cast<QGroupBox *>(form.PageFrame());
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title(), QStringLiteral(" When starting Cytoquill, perform this action: "));
        d.Click(QStringLiteral("chkShowOnStartup"));
        EXPECT_TRUE(form.OkButton()->isEnabled());
        // Leaving the page frees its frame; the change stays in the copy.
        form.PageControl()->setCurrentIndex(3);
        EXPECT_FALSE(d.Has(QStringLiteral("chkShowOnStartup")));
        d.Click(QStringLiteral("chkAutoSave"));
        form.OkButton()->click();
    });
    ASSERT_TRUE(ok);
    EXPECT_FALSE(Stored().startupOptions.showOnStartup);
    // The dialog leaves live alone, so its value is still the one from before the click and the
    // file must hold the opposite.
    EXPECT_EQ(Stored().SaveLayoutOptions.DoAutoSave, !live.SaveLayoutOptions.DoAutoSave);
}

} // namespace
