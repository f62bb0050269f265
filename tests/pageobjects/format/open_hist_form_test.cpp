/*
 * Drives the dialog that collects data files for histograms, with a scripted chooser standing in
 * for the file dialog. Opening the form queues a Browse, so the chooser's answer must be set
 * before Open, which then runs the event loop once to let it happen. Each readable file becomes an
 * entry with a parameter number and a gate formula; the tests edit these through the lists and
 * buttons and read them back from Entries. The last test takes the route of a new histogram, where
 * a callback supplies the names.
 */
#include "plot_fixture.h"

#include "analysis/ui/gate_formula_combo.h"
#include "pageobjects/ui/open_hist_form.h"
#include "support/dialog_driver.h"
#include "support/fcs_fixture_builder.h"
#include "support/recording_notifier.h"
#include "support/scripted_file_chooser.h"

#include <QListWidget>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace
{
class OpenHistTest : public PlotFixture
{
protected:
    OpenHistTest()
    {
        // Gate 1 is the gate that the formulas typed in these tests refer to.
        AddRectangleGate(1, 1, 2, TRect::FromLTRB(0, 0, 500, 500), 0x0000FF);
        layout.undo.SetMaxItems(-1);
    }

    // A small file of that many parameters.
    QString File(const QString &name, int parameters, bool withPar = true)
    {
        // Writes two identical events in which each parameter holds its own index as its value.
        // The tests depend on the number of parameters, not on the data.
        FcsFixtureBuilder b;
        std::vector<double> event;
        for (int p = 0; p < parameters; ++p)
        {
            b.Parameter(16, QStringLiteral("1024"));
            event.push_back(p);
        }
        if (!withPar)
            b.Omit(QStringLiteral("$PAR")).Keyword(QStringLiteral("$PAR"), QString::number(parameters));
        b.Events({event, event});
        return b.WriteTo(dir.filePath(name));
    }

    // Opens the dialog and lets its queued Browse run.
    void Open(TOpenHistForm &form)
    {
        // The gate manager has to be set before the form opens; without it the form raises, as the
        // first test shows for Execute.
        form.GateManager = &gates;
        form.Layout = &layout;
        form.Open();
        QCoreApplication::processEvents();
    }

    static QStringList Texts(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    // Removes the files with itself at the end of the test.
    QTemporaryDir dir;
    RecordingNotifier notifier;
    ScriptedFileChooser chooser;
};

TEST_F(OpenHistTest, WithoutAGateManagerItRaises)
{
    TOpenHistForm form;
    try
    {
        // Must raise before anything is shown, since a modal dialog would wait here for a user.
        form.Execute();
        ADD_FAILURE() << "ran";
    }
    catch (const Exception &e)
    {
        EXPECT_EQ(e.Message(), QStringLiteral("OpenDotForm.execute was called before setting the gate manager"));
    }
}

TEST_F(OpenHistTest, APlotsParameterIsPreselectedAsFarAsEachFileHasIt)
{
    // The plot shows parameter 3. The file with eight parameters gets 3 as well; the one with two
    // gets its last, 2.
    auto plot = NewHistogram(7);
    AddOverlay(*plot, Data1File(), 3);
    chooser.Answer({File("eight.fcs", 8), File("two.fcs", 2)});
    TOpenHistForm form;
    form.Plot = plot.get();
    Open(form);
    EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Add overlay(s) for: ")));
    ASSERT_EQ(form.Entries().Count(), 2);
    EXPECT_EQ(form.Entries().GetItem(0).xparm, 3);
    EXPECT_EQ(form.Entries().GetItem(1).xparm, 2);
    // The list shows bare file names, while the entries keep the full path.
    EXPECT_EQ(Texts(form.lstFiles), (QStringList{"eight.fcs", "two.fcs"}));
    ASSERT_EQ(chooser.requests.size(), 1);
    EXPECT_EQ(chooser.requests[0].Title, QStringLiteral("Choose file(s) for histogram"));
    EXPECT_EQ(chooser.requests[0].Mode, TFileChooserRequest::TMode::OpenMultiple);
    EXPECT_EQ(chooser.requests[0].Filter,
              QStringLiteral("FCS files (*.*)|*.*|FCS files (*.fcs)|*.fcs|6Quor files (*.*)|*.*"));
    form.reject();
}

TEST_F(OpenHistTest, CopyParameterToAllStopsAtEachFilesCount)
{
    chooser.Answer({File("a.fcs", 8), File("b.fcs", 4), File("c.fcs", 6)});
    TOpenHistForm form;
    Open(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("OpenHistForm"));
    form.lstFiles->setCurrentRow(0);
    // Rows count from 0 and parameters from 1, so row 4 is parameter 5.
    form.lstXParm->setCurrentRow(4);
    EXPECT_EQ(form.Entries().GetItem(0).xparm, 5);
    DialogDriver(&form).Click(QStringLiteral("btnParmCopyAll"));
    EXPECT_EQ(form.Entries().GetItem(0).xparm, 5);
    // Parameter 5 is limited by each file's own count: 4 in the file with four parameters, but 5
    // in the one with six.
    EXPECT_EQ(form.Entries().GetItem(1).xparm, 4);
    EXPECT_EQ(form.Entries().GetItem(2).xparm, 5);
    form.reject();
}

TEST_F(OpenHistTest, ACancelledChooserLeavesNoEntriesAndBrowseWorksAgain)
{
    chooser.Cancel();
    TOpenHistForm form;
    Open(form);
    DialogDriver d(&form);
    EXPECT_EQ(form.Entries().Count(), 0);
    EXPECT_FALSE(d.Enabled(QStringLiteral("btnOk")));
    // Queued before the click, because the click runs the chooser straight away.
    chooser.Answer({File("a.fcs", 3)});
    d.Click(QStringLiteral("btnBrowse"));
    EXPECT_EQ(form.Entries().Count(), 1);
    EXPECT_TRUE(d.Enabled(QStringLiteral("btnOk")));
    chooser.Cancel(); // a cancelled Browse keeps the entries
    d.Click(QStringLiteral("btnBrowse"));
    EXPECT_EQ(form.Entries().Count(), 1);
    d.Click(QStringLiteral("btnClear"));
    EXPECT_EQ(form.Entries().Count(), 0);
    EXPECT_EQ(form.lstXParm->count(), 0);
    EXPECT_FALSE(d.Enabled(QStringLiteral("btnOk")));
    form.reject();
}

TEST_F(OpenHistTest, FormulasReachTheEntryOnlyWhenLeftAndValid)
{
    chooser.Answer({File("a.fcs", 3), File("b.fcs", 3)});
    TOpenHistForm form;
    Open(form);
    DialogDriver d(&form);
    form.lstFiles->setCurrentRow(0);
    // Typing alone leaves the entry empty; the formula is taken over when the box is left.
    d.Type(QStringLiteral("comGate"), QStringLiteral("1"));
    EXPECT_TRUE(form.Entries().GetItem(0).gatestr.isEmpty());
    d.TypeAndLeave(QStringLiteral("comGate"), QStringLiteral("1"));
    EXPECT_EQ(form.Entries().GetItem(0).gatestr, QStringLiteral("1"));
    // Leaving the box changes the selected file's entry alone. The other file needs the copy
    // button.
    EXPECT_TRUE(form.Entries().GetItem(1).gatestr.isEmpty());
    notifier.messages.clear();
    // The bracket is not closed, so the entry keeps its earlier "1".
    d.TypeAndLeave(QStringLiteral("comGate"), QStringLiteral("1 A (1"));
    EXPECT_EQ(form.Entries().GetItem(0).gatestr, QStringLiteral("1"));
    EXPECT_FALSE(notifier.messages.isEmpty());
    notifier.messages.clear();
    // Copying checks the text as well, so a bad formula reaches no other entry.
    d.Click(QStringLiteral("btnGateCopyAll"));
    EXPECT_FALSE(notifier.messages.isEmpty()); // the gate manager's message
    EXPECT_TRUE(form.Entries().GetItem(1).gatestr.isEmpty());
    // Not left this time: the copy button must take the text that is still in the box.
    d.Type(QStringLiteral("comGate"), QStringLiteral("1"));
    d.Click(QStringLiteral("btnGateCopyAll"));
    EXPECT_EQ(form.Entries().GetItem(1).gatestr, QStringLiteral("1"));
    form.reject();
}

TEST_F(OpenHistTest, RemovingTheLastEntryDisablesOk)
{
    chooser.Answer({File("a.fcs", 3), File("b.fcs", 2)});
    TOpenHistForm form;
    Open(form);
    DialogDriver d(&form);
    // Removing the last row moves the selection up to row 0, and the parameter list then shows the
    // three parameters of a.fcs.
    form.lstFiles->setCurrentRow(1);
    d.Click(QStringLiteral("btnRemove"));
    ASSERT_EQ(form.Entries().Count(), 1);
    EXPECT_EQ(form.Entries().GetItem(0).filename, dir.filePath(QStringLiteral("a.fcs")));
    EXPECT_EQ(form.lstFiles->currentRow(), 0);
    EXPECT_EQ(form.lstXParm->count(), 3);
    d.Click(QStringLiteral("btnRemove"));
    EXPECT_EQ(form.Entries().Count(), 0);
    EXPECT_EQ(form.lstXParm->count(), 0);
    EXPECT_FALSE(d.Enabled(QStringLiteral("btnOk")));
    form.reject();
}

TEST_F(OpenHistTest, ParCountAndUnreadableNamesAreHandled)
{
    const QString fifo = dir.filePath(QStringLiteral("pipe.fcs"));
    // Opening a pipe to read blocks until something opens it to write, and here nothing does. The
    // form has to recognise it beforehand, or the test would hang.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString junk = dir.filePath(QStringLiteral("junk.fcs"));
    {
        // The inner block closes the file, so its text is on disk before the form reads it.
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a data file");
    }
    chooser.Answer({fifo, File("par.fcs", 5, false), junk, dir.filePath(QStringLiteral("missing.fcs"))});
    TOpenHistForm form;
    Open(form);
    // Of the four names just the file with five parameters is readable; the other three do not
    // stop it from being listed.
    ASSERT_EQ(form.Entries().Count(), 1);
    EXPECT_EQ(form.Entries().GetItem(0).parmTitles.size(), 5);
    ASSERT_EQ(notifier.messages.size(), 1); // one report for every file left out
    EXPECT_TRUE(notifier.messages[0].text.contains(QStringLiteral("pipe.fcs")));
    EXPECT_TRUE(notifier.messages[0].text.contains(QStringLiteral("junk.fcs")));
    EXPECT_TRUE(notifier.messages[0].text.contains(QStringLiteral("missing.fcs")));
    form.reject();
}

TEST_F(OpenHistTest, OkHandsBackTheEntriesInListOrder)
{
    chooser.Answer({File("a.fcs", 3), File("b.fcs", 3)});
    TOpenHistForm form;
    Open(form);
    // Editing the second file must neither move it to the front nor touch the first, which keeps
    // its starting parameter 1.
    form.lstFiles->setCurrentRow(1);
    form.lstXParm->setCurrentRow(2);
    DialogDriver(&form).Click(QStringLiteral("btnOk"));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_EQ(form.Entries().Count(), 2);
    EXPECT_EQ(form.Entries().GetItem(0).xparm, 1);
    EXPECT_EQ(form.Entries().GetItem(1).xparm, 3);
}
} // namespace

namespace
{
TEST_F(OpenHistTest, InsertHistogramChoosesEntriesForNewHistograms)
{
    const QStringList names{File("a.fcs", 3), File("b.fcs", 4)};
    int asked = 0;
    THistInfoList entries;
    // The callback gets the form as sender and runs while the form is still waiting for the names.
    // The accept is therefore queued, so it comes after the names have been turned into entries; a
    // direct call would close the form too early.
    const bool chosen = ChooseNewHistograms(nullptr, layout, [&](QObject *sender, QStringList &out, int) {
        ++asked;
        out = names;
        // The user presses OK once the files are listed.
        QMetaObject::invokeMethod(sender, "accept", Qt::QueuedConnection);
    }, entries);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(entries.Count(), 2);
    EXPECT_EQ(entries.GetItem(0).filename, names[0]);
    EXPECT_EQ(entries.GetItem(1).filename, names[1]);
    EXPECT_EQ(entries.GetItem(1).parmTitles.size(), 4);
    // No plot suggests a parameter here, so the entry starts with 1.
    EXPECT_EQ(entries.GetItem(1).xparm, 1);
}
} // namespace
