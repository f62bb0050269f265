/*
 * Exercises the dialog that lists compensation sets: selecting, editing, previewing, saving and
 * loading them, and writing one into data files. The fixture fills a manager with two sets and
 * gives it to the form, which works on its own copy, so tests compare the edited manager with the
 * given one. Previews and restores arrive through callbacks that record them. File choices are
 * answered in advance by a scripted chooser, and modal dialogs by actions queued with OnNextModal,
 * both before the action that needs them is triggered. The last tests write into temporary copies
 * of real files and read them back.
 */
#include "analysis/ui/main_comp_edit_form.h"

#include "analysis/ui/compensation_form.h"
#include "analysis/ui/format_spin_box.h"
#include "comp_test_support.h"
#include "fcsdata/fcs_file.h"
#include "support/file_size_limit.h"
#include "support/recording_notifier.h"
#include "support/scripted_file_chooser.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Adds a set of two mirrored items and returns the manager's own copy, found by the identifier
// AddComp gives out. With factor 0.1, target 2 gets 0.1 from source 1 as active, and target 1 gets
// 0.05 from source 2 as inactive.
tCompensation &NewSet(tCompensationManager &manager, const QString &name, double factor)
{
    tCompensation set;
    set.SetDesc(name);
    set.SetRandomVal(0.5);
    set.SetItem(TTargetParm(2), TSourceParm(1), factor, true);
    set.SetItem(TTargetParm(1), TSourceParm(2), factor / 2, false);
    return *manager.CompByID(manager.AddComp(set));
}

struct ListFixture : ::testing::Test
{
    ListFixture()
    {
        NewSet(given, QStringLiteral("First"), 0.1);
        NewSet(given, QStringLiteral("Second"), 0.2);
        // Identifiers start at 1, so this makes "Second" the default.
        given.DefaultCompID = 2;
        form.SetOnLayout(&layout);
        form.SetCompensationManager(given);
        // Each preview is kept as a separate copy, because the manager passed in can change
        // afterwards while the tests compare earlier previews with later ones.
        form.OnPreview = [this](const tCompensationManager &m) {
            auto copy = std::make_shared<tCompensationManager>();
            copy->Assign(m);
            previews.append(copy);
        };
        form.OnRestore = [this] { ++restores; };
        form.show();
    }

    const tCompensationManager &Edited() const { return form.CompensationManager(); }
    // Takes a position in the list, counted from 0, not an identifier: at the start position 1 is
    // the set with identifier 2.
    void Select(int index) { form.frmList->SetSelectedIndex(index); }
    QStringList Listed() const
    {
        QStringList out;
        for (int i = 0; i < form.frmList->lstComps->count(); ++i)
            out << form.frmList->lstComps->item(i)->text();
        return out;
    }

    RecordingNotifier notifier;
    ScriptedFileChooser chooser;
    CompTestLayout layout;
    tCompensationManager given;
    TMainCompEditForm form;
    QList<std::shared_ptr<tCompensationManager>> previews;
    int restores = 0;
    QTemporaryDir dir;
};

TEST_F(ListFixture, ButtonsFollowChangesAndRestore)
{
    EXPECT_EQ(form.windowTitle(), "Compensations");
    EXPECT_EQ(Listed(), (QStringList{"First", "Second"}));
    for (QAction *a : {form.actPreview, form.actRestore})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(form.btnOK->isEnabled());
    EXPECT_EQ(form.actAssign->toolTip(), "Assign this compensation to FCS file(s)");

    // Selecting a set moves the check box to match it. Only a click by the user may count as a
    // change, so the buttons must stay disabled through both selections.
    Select(1);
    EXPECT_TRUE(form.chkDefault->isChecked());
    Select(0);
    EXPECT_FALSE(form.chkDefault->isChecked());
    EXPECT_FALSE(form.btnOK->isEnabled()) << "showing the default is no change";

    form.actDelete->trigger();
    EXPECT_EQ(Listed(), QStringList{"Second"});
    EXPECT_TRUE(form.btnOK->isEnabled());
    EXPECT_TRUE(form.actPreview->isEnabled());
    EXPECT_TRUE(form.actRestore->isEnabled());

    // Preview switches itself off once the current state has been shown, until something changes
    // again.
    form.actPreview->trigger();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews[0]->Count(), 1);
    EXPECT_FALSE(form.actPreview->isEnabled());

    // Restore calls the callback once and also ends the changed state, so OK goes off together
    // with the two actions.
    form.actRestore->trigger();
    EXPECT_EQ(restores, 1);
    EXPECT_FALSE(form.btnOK->isEnabled());
    EXPECT_FALSE(form.actPreview->isEnabled());
    EXPECT_FALSE(form.actRestore->isEnabled());

    // With the list empty, the actions that need a set are disabled.
    form.actClear->trigger();
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_FALSE(form.actClear->isEnabled());
    EXPECT_FALSE(form.actEdit->isEnabled());
    EXPECT_FALSE(form.actAssign->isEnabled());
    EXPECT_EQ(Edited().LastID(), 2) << "identifiers are never reused";
}

TEST_F(ListFixture, DeletingTheDefaultSetKeepsItsIdentifier)
{
    Select(0);
    form.chkDefault->setChecked(true);
    EXPECT_EQ(Edited().DefaultCompID, 1);
    EXPECT_TRUE(form.btnOK->isEnabled());
    form.actDelete->trigger();
    // The default may name a set that is gone: identifier 1 stays, and no listed set is shown as
    // the default.
    EXPECT_EQ(Edited().DefaultCompID, 1);
    EXPECT_FALSE(form.chkDefault->isChecked());
    // After the deletion, position 0 is "Second" with identifier 2.
    Select(0);
    form.chkDefault->setChecked(true);
    EXPECT_EQ(Edited().DefaultCompID, 2);
    form.chkDefault->setChecked(false);
    // Unchecking the box on the default set leaves no default, which is stored as -1.
    EXPECT_EQ(Edited().DefaultCompID, -1);
}

TEST_F(ListFixture, SaveAndLoadACompensationFile)
{
    const QString path = dir.filePath("second.fsc");
    Select(1);
    chooser.Answer({path});
    form.actSave->trigger();
    ASSERT_EQ(chooser.requests.size(), 1);
    EXPECT_EQ(chooser.requests[0].Title, "Save Compensation");
    EXPECT_EQ(chooser.requests[0].DefaultExt, "fsc");
    EXPECT_TRUE(chooser.requests[0].OverwritePrompt);
    EXPECT_TRUE(chooser.requests[0].Filter.startsWith("Compensation (*.fsc)|*.fsc"));
    // A fresh set reads the file back, so the check does not depend on the form's own loading.
    tCompensation read;
    ASSERT_TRUE(read.LoadFromFile(path));
    EXPECT_TRUE(read.SameAs(*given.CompByID(2)));

    // Loads the file just saved while "Second" is still listed, which forces both a new identifier
    // and a changed name.
    chooser.Answer({path});
    form.actLoad->trigger();
    EXPECT_EQ(chooser.requests[1].Title, "Load a compensation");
    ASSERT_EQ(Edited().Count(), 3);
    // GetComp takes a position and CompByID an identifier: the third set is at position 2 and has
    // identifier 3.
    const tCompensation *loaded = Edited().GetComp(2);
    EXPECT_EQ(loaded->ID(), 3);
    EXPECT_EQ(Edited().LastID(), 3);
    EXPECT_EQ(Listed().size(), 3);
    EXPECT_EQ(form.frmList->SelectedID(), 3) << "listed and selected at once";
    EXPECT_EQ(Listed()[2], loaded->Desc());
    EXPECT_NE(loaded->Desc().compare("Second", Qt::CaseInsensitive), 0) << "names stay distinct";
    EXPECT_TRUE(form.btnOK->isEnabled());
    EXPECT_TRUE(notifier.messages.isEmpty());
}

TEST_F(ListFixture, LoadRefusesAFileThatHoldsNoCompensation)
{
    const QString path = dir.filePath("notes.fsc");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a compound file");
    // Closing writes out the buffered text before the form opens the same path.
    file.close();
    chooser.Answer({path});
    form.actLoad->trigger();
    EXPECT_EQ(notifier.Texts(), QStringList{path + " is not a valid compensation file"});
    EXPECT_EQ(Edited().Count(), 2);
    EXPECT_FALSE(form.btnOK->isEnabled());
}

TEST_F(ListFixture, CancelLeavesTheGivenManager)
{
    // Clears every set and then cancels; the given manager must still hold both, with its default
    // and last identifier.
    OnNextModal<TMainCompEditForm>([](TMainCompEditForm &d) {
        d.actClear->trigger();
        d.reject();
    });
    // The fixture has already shown the form without a modal loop, so it is hidden before Execute
    // opens it as a modal dialog.
    form.hide();
    EXPECT_FALSE(form.Execute());
    ASSERT_EQ(given.Count(), 2);
    EXPECT_EQ(given.DefaultCompID, 2);
    EXPECT_EQ(given.LastID(), 2);
    EXPECT_EQ(given.GetComp(0)->Desc(), "First");
}

TEST_F(ListFixture, EditAcceptedReplacesTheSetUnderItsIdentifier)
{
    Select(0);
    OnNextModal<TCompensationForm>([](TCompensationForm &d) {
        EXPECT_EQ(d.edtName->text(), "First");
        d.edtName->setText(QStringLiteral("Renamed"));
        d.btnOK->click();
    });
    form.actEdit->trigger();
    ASSERT_EQ(Edited().Count(), 2);
    // An edit keeps position and identifier, so whatever refers to the set by identifier still
    // finds it under the new name.
    EXPECT_EQ(Edited().GetComp(0)->ID(), 1);
    EXPECT_EQ(Edited().GetComp(0)->Desc(), "Renamed");
    EXPECT_EQ(Listed()[0], "Renamed");
    EXPECT_TRUE(form.btnOK->isEnabled());
}

TEST_F(ListFixture, PreviewFromTheDefinitionThenCancel)
{
    Select(0);
    OnNextModal<TCompensationForm>([](TCompensationForm &d) {
        d.edtName->setText(QStringLiteral("Tried"));
        d.edtRandom->setValue(2);
        d.btnPreview->click();
        d.reject();
    });
    form.actEdit->trigger();
    // One preview comes from the button and one from the cancel that follows it.
    ASSERT_EQ(previews.size(), 2);
    // The preview showed the working set in place of the one under edit...
    EXPECT_EQ(previews[0]->Count(), 2);
    EXPECT_EQ(previews[0]->CompByID(1)->Desc(), "Tried");
    EXPECT_EQ(previews[0]->CompByID(1)->RandomVal(), 2);
    // ...and Cancel showed the list's sets again.
    EXPECT_TRUE(previews[1]->CompByID(1)->SameAs(*given.CompByID(1)));
    EXPECT_TRUE(Edited().CompByID(1)->SameAs(*given.CompByID(1)));
    // A preview alone is no change to the list, so OK stays disabled after the cancel.
    EXPECT_FALSE(form.btnOK->isEnabled());
}

TEST_F(ListFixture, RestoreInTheDefinitionShowsTheUneditedSet)
{
    Select(1);
    OnNextModal<TCompensationForm>([](TCompensationForm &d) {
        d.edtName->setText(QStringLiteral("Tried"));
        // Dropping all targets empties the set, which the first preview must show as a count of 0.
        d.btnClearTargets->click();
        d.btnPreview->click();
        // Restore brings back the name and both targets inside the open dialog and sends a preview
        // of its own.
        d.btnRestore->click();
        EXPECT_EQ(d.edtName->text(), "Second");
        EXPECT_EQ(d.Targets(), (QList<int>{1, 2}));
        EXPECT_FALSE(d.btnOK->isEnabled());
        d.reject();
    });
    form.actEdit->trigger();
    // Only the first two previews matter here; the cancel at the end is free to add another.
    ASSERT_GE(previews.size(), 2);
    EXPECT_EQ(previews[0]->CompByID(2)->CompColl().Count(), 0);
    EXPECT_TRUE(previews[1]->CompByID(2)->SameAs(*given.CompByID(2))) << "restore previewed the list's sets";
}

TEST_F(ListFixture, AddedSetGetsANewIdentifier)
{
    OnNextModal<TCompensationForm>([](TCompensationForm &d) {
        EXPECT_TRUE(d.edtName->text().isEmpty());
        // Differs from "Second" in case alone and is therefore refused. The dialog stays open, so
        // the same queued action can go on to enter a free name.
        d.edtName->setText(QStringLiteral("second"));
        d.btnOK->click();
        EXPECT_TRUE(d.isVisible()) << "the name of another set";
        d.edtName->setText(QStringLiteral("Third"));
        d.btnOK->click();
    });
    form.actAdd->trigger();
    ASSERT_EQ(Edited().Count(), 3);
    EXPECT_EQ(Edited().GetComp(2)->ID(), 3);
    EXPECT_EQ(Edited().GetComp(2)->Desc(), "Third");
    EXPECT_EQ(form.frmList->SelectedID(), 3);
}

TEST(CompensationList, NeedsALayoutWithFiles)
{
    TMainCompEditForm form;
    QObject plain;
    try {
        form.SetOnLayout(&plain);
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "onLayout does not support IlayoutWithFcsFiles in TMainCompEditForm.setOnLayout");
    }
}

// --- writing a set into data files --------------------------------------------------------------

QByteArray Bytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, the same as one without content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString CopyControl(const QTemporaryDir &dir, const QString &name)
{
    const QString target = dir.filePath(name);
    QFile::copy(ControlsDir() + "/" + name, target);
    // QFile::copy takes over the permissions of the source. If the test data is read-only, the
    // copy would be too, and the form could not write to it.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// Every event of both files alike.
void ExpectSameEvents(const QString &original, const QString &written)
{
    // The ASSERTs below leave only this helper; the calling test carries on after a failure.
    Tfcs a, b;
    ASSERT_TRUE(a.LoadFromFile(original, false));
    ASSERT_TRUE(b.LoadFromFile(written, false));
    ASSERT_EQ(a.EventCount, b.EventCount);
    ASSERT_EQ(a.ParamCount, b.ParamCount);
    // Events and parameters are both counted from 1, so the upper bounds are included. The first
    // differing value ends the comparison.
    for (qint32 e = 1; e <= a.EventCount; ++e)
        for (qint32 p = 1; p <= a.ParamCount; ++p)
            ASSERT_EQ(a.GetValue(e, p), b.GetValue(e, p)) << e << " " << p;
}

TEST_F(ListFixture, AssignWritesTheSetIntoEachFile)
{
    const QString one = CopyControl(dir, "060909.002");
    const QString two = CopyControl(dir, "060909.003");
    Select(1);
    chooser.Answer({one, two});
    form.actAssign->trigger();
    ASSERT_EQ(chooser.requests.size(), 1);
    EXPECT_EQ(chooser.requests[0].Title, "Assign Compensation To Fcs file(s)");
    EXPECT_EQ(chooser.requests[0].Mode, TFileChooserRequest::TMode::OpenMultiple);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
    for (const QString &path : {one, two}) {
        SCOPED_TRACE(path.toStdString());
        Tfcs file;
        ASSERT_TRUE(file.LoadFromFile(path, false));
        ASSERT_TRUE(tCompensation::fcsHasComp(&file));
        tCompensation read;
        // Reads the set from the keywords in the data file, not from a compensation file, and it
        // must equal the selected set completely.
        read.LoadFromFcsKeywords(&file);
        EXPECT_TRUE(read.SameAs(*given.CompByID(2)));
        ExpectSameEvents(ControlsDir() + "/" + QFileInfo(path).fileName(), path);
    }
    EXPECT_EQ(layout.unloaded.size(), 2) << "each file is released again";
    // Files opened for writing must not stay loaded in the layout's file manager.
    EXPECT_EQ(layout.manager.Count(), 0);
}

TEST_F(ListFixture, AssignReportsEveryFileItCouldNotWrite)
{
    // The sizes matter: the limit set below lies between them, so the small file can be written
    // and the large one cannot.
    const QString small = CopyControl(dir, "060909.003"); // about 107 kB
    const QString large = CopyControl(dir, "060909.001"); // about 142 kB
    // Placed between the two data files in the answer, this unreadable one also shows that a
    // failure does not stop the run.
    const QString notes = dir.filePath("notes.txt");
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no data file");
    }
    const QByteArray largeBefore = Bytes(large);
    Select(0);
    chooser.Answer({small, notes, large});
    {
        // At 125000 bytes the file of about 107 kB still fits, while the one of about 142 kB
        // fails. The block ends the limit right after the action, before the checks run.
        const ScopedFileSizeLimit limit(125000);
        form.actAssign->trigger();
    }
    // Both failures are gathered into one message that names each failed file and leaves out the
    // one that succeeded.
    ASSERT_EQ(notifier.messages.size(), 1) << notifier.Texts().join('\n').toStdString();
    const QString report = notifier.messages[0].text;
    EXPECT_TRUE(report.contains(notes)) << report.toStdString();
    EXPECT_TRUE(report.contains(large)) << report.toStdString();
    EXPECT_FALSE(report.contains(small)) << report.toStdString();
    EXPECT_EQ(Bytes(large), largeBefore) << "a failed save leaves the file as it was";
    Tfcs written;
    ASSERT_TRUE(written.LoadFromFile(small, true));
    EXPECT_TRUE(tCompensation::fcsHasComp(&written));
    // The three are the two data files and the notes; a file left over from the failed save would
    // be a fourth.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3) << "no temporary file is left";
}

TEST_F(ListFixture, AssignCancelledStopsBeforeTheNextFile)
{
    const QStringList files{CopyControl(dir, "060909.002"), CopyControl(dir, "060909.003"),
                            CopyControl(dir, "060909.004")};
    // The contents before the run are what later tells a written file from an untouched one.
    QList<QByteArray> before;
    for (const QString &path : files)
        before << Bytes(path);
    // Cancels the run's progress dialog as soon as it shows.
    QTimer canceller;
    bool cancelled = false;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *progress = qobject_cast<QProgressDialog *>(w); progress && progress->isVisible()) {
                progress->cancel();
                cancelled = true;
                canceller.stop();
            }
        }
    });
    // With an interval of 0 the timer fires whenever events are processed, and it repeats until it
    // finds a visible progress dialog. It therefore has to be started before the action, which
    // does not return until the run is over.
    canceller.start(0);
    Select(0);
    chooser.Answer(files);
    form.actAssign->trigger();
    // If the progress dialog never showed, nothing was cancelled and the checks below would mean
    // nothing.
    ASSERT_TRUE(cancelled);
    // The files written before the cancel stay written; none after it is touched.
    int written = 0;
    // Counts the changed files from the front, as they are written in the order given. How many is
    // left open, since it depends on when the timer fires. With one written, file 0 must hold a
    // compensation, and files 1 and 2 must match their earlier bytes.
    while (written < files.size() && Bytes(files[written]) != before[written])
        ++written;
    // At least the last file has to be untouched, or Cancel had no effect.
    EXPECT_LT(written, files.size()) << "the run went on after Cancel";
    for (int i = written; i < files.size(); ++i)
        EXPECT_EQ(Bytes(files[i]), before[i]) << files[i].toStdString();
    for (int i = 0; i < written; ++i) {
        Tfcs file;
        ASSERT_TRUE(file.LoadFromFile(files[i], true));
        EXPECT_TRUE(tCompensation::fcsHasComp(&file));
    }
    // Stopping on request is no failure, so no report appears.
    EXPECT_TRUE(notifier.messages.isEmpty());
}

} // namespace
