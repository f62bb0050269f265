/*
 * Tests the window that lists the open data files and the frame that edits a list of file names.
 * The window reaches its files through a link of callbacks supplied by the layout, so the first
 * fixture opens two real files in a manager and hands that manager out through the link. The frame
 * works directly on a string list owned by its fixture and reports through a callback, which the
 * fixture counts. File choices are scripted beforehand, so no real file dialog is needed.
 */
#include "fcsdata/ui/fcs_id_list_frame.h"
#include "fcsdata/ui/fcs_loaded_window.h"

#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"

#include "support/fcs_fixture_builder.h"
#include "support/recording_notifier.h"
#include "support/scripted_file_chooser.h"

#include <QApplication>
#include <QMouseEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FcsLoadedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        a = Open("a.fcs");
        b = Open("b.fcs");
        // The tests dereference both pointers, so a failed open has to stop here.
        ASSERT_TRUE(a && b);
        link.Manager = [this] { return &manager; };
    }

    // Writes a one-parameter, one-event file and opens it through the manager, whose pointer the
    // tests use without deleting it.
    Tfcs *Open(const QString &name)
    {
        const QString path = dir.path() + "/" + name;
        FcsFixtureBuilder().Parameter(16, "1024").Events({{1}}).WriteTo(path);
        bool allowLoad = true;
        return manager.OpenFcs(path, TfcsManager::kFcs, allowLoad);
    }

    QStringList Entries(const TFCSLoaded &window) const
    {
        QStringList texts;
        for (int i = 0; i < window.List()->count(); ++i)
            texts << window.List()->item(i)->text();
        return texts;
    }

    RecordingNotifier notifier;
    QTemporaryDir dir;
    TfcsManager manager;
    Tfcs *a = nullptr;
    Tfcs *b = nullptr;
    TFCSLoaded::TLayoutLink link;
    QWidget layout;
};

TEST_F(FcsLoadedTest, EntriesShowNameChangeMarkAndReferences)
{
    // Opening already counts as one reference, so this one brings a.fcs to 2 while b.fcs stays at
    // 1.
    manager.AddRefFcs(a);
    // Created on the heap because a window with WA_DeleteOnClose deletes itself when closed. It is
    // never closed here, hence the explicit delete at the end.
    auto *window = new TFCSLoaded(&layout);
    EXPECT_EQ(window->windowTitle(), "FCS files in memory");
    EXPECT_EQ(window->size(), QSize(311, 154));
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    window->SetLayoutLink(link);
    EXPECT_EQ(Entries(*window), (QStringList{"a.fcs (2)", "b.fcs (1)"}));
    a->Modified = true;
    window->RefreshList();
    EXPECT_EQ(Entries(*window), (QStringList{"a.fcs (modified) (2)", "b.fcs (1)"}));
    delete window;
}

TEST_F(FcsLoadedTest, TheCurrentFileIsSelectedElseTheFirst)
{
    // A local window is destroyed before the fixture's layout, so it leaves its parent in time and
    // is not deleted twice.
    TFCSLoaded window(&layout);
    window.SetLayoutLink(link);
    EXPECT_EQ(window.SelectedFcs(), a);

    link.ReportedCurrent = [this] { return b; };
    window.SetLayoutLink(link);
    EXPECT_EQ(window.SelectedFcs(), b);

    // ReportedCurrent still answers b at this point, so getting a shows that NamedCurrent outranks
    // it.
    link.NamedCurrent = [this] { return a; };
    window.SetLayoutLink(link);
    EXPECT_EQ(window.SelectedFcs(), a) << "the file the layout names comes first";
    // The old entry must be gone afterwards: the call replaces the content of the list instead of
    // appending to it.
    QStringList names{"stale"};
    window.GetSelectedFileNames(names);
    EXPECT_EQ(names, QStringList{a->FileName});

    // Without a link there is no manager to ask, and a refresh must leave the list empty.
    TFCSLoaded unlinked(&layout);
    unlinked.RefreshList();
    EXPECT_EQ(unlinked.List()->count(), 0);
}

TEST_F(FcsLoadedTest, DropTargetsReadTheNamesFromTheSourceWindowOfTheirLayout)
{
    TFCSLoaded window(&layout);
    window.SetLayoutLink(link);
    window.List()->selectAll();

    // The drag's data carries only the marker; a target asks the source for the names.
    QMimeData data;
    data.setData(TFCSLoaded::MimeType, QByteArray());
    EXPECT_TRUE(data.text().isEmpty() && data.urls().isEmpty());
    const QObject *source = window.List();
    EXPECT_EQ(TFCSLoaded::DragSourceNames(source, &layout), (QStringList{a->FileName, b->FileName}));

    // Names are given only when the source is the list of a window belonging to the asking layout.
    // Another layout, a widget that is no such list and a null source all yield an empty list.
    QWidget otherLayout;
    EXPECT_TRUE(TFCSLoaded::DragSourceNames(source, &otherLayout).isEmpty());
    EXPECT_TRUE(TFCSLoaded::DragSourceNames(&layout, &layout).isEmpty());
    EXPECT_TRUE(TFCSLoaded::DragSourceNames(nullptr, &layout).isEmpty());
}

TEST_F(FcsLoadedTest, ClickingTheListTellsTheLayout)
{
    int activated = 0;
    link.Activated = [&activated] { ++activated; };
    TFCSLoaded window(&layout);
    window.SetLayoutLink(link);
    // A list widget receives its mouse events on the viewport. sendEvent delivers at once, so the
    // counter can be read on the next line.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(window.List()->viewport(), &press);
    EXPECT_EQ(activated, 1);
}

class IdListFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The callback is in place before SetList, so the counts in the tests also show that
        // setting a list is not announced as a change.
        frame.OnChange = [this] { ++changes; };
        frame.SetList(&names);
    }

    QStringList Shown() const
    {
        QStringList texts;
        for (int i = 0; i < frame.ListBox()->count(); ++i)
            texts << frame.ListBox()->item(i)->text();
        return texts;
    }

    ScriptedFileChooser chooser;
    // Declared before the frame, which holds a pointer to it, and therefore destroyed after it.
    QStringList names{"/d/a.fcs"};
    int changes = 0;
    TfrmFcsIDList frame;
};

TEST_F(IdListFrameTest, AddAppendsNewNamesAndAnnouncesEvenWithoutNews)
{
    EXPECT_EQ(Shown(), names);
    // "/d/A.FCS" differs from the existing "/d/a.fcs" only in case and counts as the same file, so
    // just b.fcs is added.
    chooser.Answer({"/d/A.FCS", "/d/b.fcs"});
    frame.AddClicked();
    ASSERT_EQ(chooser.requests.size(), 1);
    EXPECT_EQ(chooser.requests[0].Title, "Select Fcs File(s) to Add");
    EXPECT_EQ(chooser.requests[0].Mode, TFileChooserRequest::TMode::OpenMultiple);
    EXPECT_EQ(names, (QStringList{"/d/a.fcs", "/d/b.fcs"}));
    EXPECT_EQ(Shown(), names);
    EXPECT_EQ(changes, 1);

    chooser.Answer({"/D/B.fcs"});
    frame.AddClicked();
    EXPECT_EQ(names.size(), 2);
    EXPECT_EQ(changes, 2);

    // A cancelled choice is not announced, unlike an accepted one that adds nothing.
    chooser.Cancel();
    frame.AddClicked();
    EXPECT_EQ(changes, 2);
}

TEST_F(IdListFrameTest, DeleteNeedsASelectionAndClearEmpties)
{
    // The list is changed behind the frame's back, so it is set again to bring the shown rows up
    // to date.
    names << "/d/b.fcs";
    frame.SetList(&names);
    frame.DeleteClicked();
    EXPECT_EQ(names.size(), 2);
    EXPECT_EQ(changes, 0);
    frame.ListBox()->setCurrentRow(1);
    frame.DeleteClicked();
    EXPECT_EQ(names, QStringList{"/d/a.fcs"});
    EXPECT_EQ(changes, 1);
    frame.ClearClicked();
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(Shown(), QStringList());
    EXPECT_EQ(changes, 2);

    // With no list to edit, Add returns before it opens the chooser, which is why no request is
    // recorded.
    frame.SetList(nullptr);
    frame.AddClicked();
    frame.ClearClicked();
    EXPECT_EQ(frame.ListBox()->count(), 0);
    EXPECT_TRUE(chooser.requests.isEmpty());
}

} // namespace
