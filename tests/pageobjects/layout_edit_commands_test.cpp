// The editing and page commands on a real layout: grouping, page deletion and insertion with
// undo, and the enabling of the Insert menu.

#include "document/class_factory.h"
#include "document/layout_document.h"
#include "document/layout_edit_commands.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/fcs_fixture_builder.h"
#include "support/recording_notifier.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// Runs the editing commands against a real document holding histograms of a three-event file. The
// tests set the selection or the page, call a command, and read the result from the containers,
// the slides or the menu state. The commands work on the document they are given, and the steps
// they record are taken back through the document's own undo.
class EditCommands : public ::testing::Test
{
protected:
    EditCommands()
    {
        // The document is given this factory, so both groups of classes are registered before a
        // plot is inserted.
        RegisterDocumentClasses(factory);
        RegisterPageObjectClasses(factory);
        options.SetDefaults();
        doc = std::make_unique<tnewchild>(&factory);
        doc->SetUserOptions(&options);
        path = FcsFixtureBuilder()
                   .Parameter(16, "1024", "0,0")
                   .Parameter(16, "1024", "0,0")
                   .Events({{1, 2}, {200, 300}, {400, 10}})
                   .WriteTo(QDir(folder.path()).filePath(QStringLiteral("cells.fcs")));
    }
    // Destroys the document while the factory and options it was given still exist.
    ~EditCommands() override { doc.reset(); }
    TOnSlideContainer *Histogram(int left)
    {
        // No undo collection is passed, so the undo clicks in the tests meet only the steps of the
        // commands. With lefts of 20, 200 and 380 the plots span 20 to 170, 200 to 350 and 380 to
        // 530 and do not overlap.
        return doc->insert1DPlot(TRect::FromLTRB(left, 20, left + 150, 150), {-1, -1},
                                 *doc->FcsFiles().OpenFcs(path, 0), nullptr);
    }

    RecordingNotifier notifier;
    QTemporaryDir folder;
    QString path;
    tMyClassFactory factory;
    TUserOptions options;
    std::unique_ptr<tnewchild> doc;
};

TEST_F(EditCommands, GroupGivesOneNewIdentifierAndUngroupAndUndoTakeItBack)
{
    TOnSlideContainer *a = Histogram(20), *b = Histogram(200), *c = Histogram(380);
    ASSERT_TRUE(a && b && c);
    TLayoutEditCommands commands(*doc);
    doc->SetSelectionState(cs_NotSelected);
    a->SetResizeMakerState(cs_Selected);
    b->SetResizeMakerState(cs_Selected);
    commands.mniGroupClick();
    EXPECT_NE(a->GetGroupID(), -1);
    EXPECT_EQ(a->GetGroupID(), b->GetGroupID());
    // -1 means that the container is in no group.
    EXPECT_EQ(c->GetGroupID(), -1);
    const int32_t first = a->GetGroupID();

    // A second group gets another identifier.
    doc->SetSelectionState(cs_NotSelected);
    c->SetResizeMakerState(cs_Selected);
    // Container a already belongs to the first group; grouping it with c moves it to the new one.
    a->SetResizeMakerState(cs_Selected);
    commands.mniGroupClick();
    EXPECT_EQ(a->GetGroupID(), c->GetGroupID());
    EXPECT_NE(a->GetGroupID(), first);

    // The selection is still a and c, so b is not touched.
    commands.mniUngroupClick();
    EXPECT_EQ(a->GetGroupID(), -1);
    EXPECT_EQ(c->GetGroupID(), -1);
    doc->mniEditUndoClick(); // the ungroup
    EXPECT_EQ(a->GetGroupID(), c->GetGroupID());
    doc->mniEditUndoClick(); // the second group
    // Undo gives a its earlier group back rather than -1, while c, which had none, returns to -1.
    EXPECT_EQ(a->GetGroupID(), first);
    EXPECT_EQ(b->GetGroupID(), first);
    EXPECT_EQ(c->GetGroupID(), -1);
}

TEST_F(EditCommands, DeletedPageComesBackWithItsObjectsAtItsIndex)
{
    TLayoutEditCommands commands(*doc);
    commands.mniNewSlideClick();
    ASSERT_EQ(doc->Slides().GetSlideCount(), 2);
    EXPECT_EQ(doc->GetUndoManager()->Count(), 1);
    // Page numbers start at 0, so the new second page is number 1 and is the one shown.
    ASSERT_EQ(doc->Slides().GetCurrentSlideNum(), 1);
    // Goes onto the new page, so deleting that page must take the histogram with it.
    TOnSlideContainer *hist = Histogram(20);
    ASSERT_NE(hist, nullptr);
    const int32_t id = hist->GetInternalID();
    commands.mniDeleteSlideClick();
    EXPECT_EQ(doc->Slides().GetSlideCount(), 1);
    EXPECT_EQ(doc->GetObjectById(id), nullptr);
    EXPECT_EQ(doc->GetUndoManager()->GetUndoCaption(), QStringLiteral("Delete page"));
    doc->SetSelectionState(cs_NotSelected);
    // The undo starts from page 0, so showing page 1 afterwards is its own doing.
    doc->Slides().setCurrentSlideNum(0);
    doc->mniEditUndoClick();
    ASSERT_EQ(doc->Slides().GetSlideCount(), 2);
    EXPECT_EQ(doc->Slides().GetCurrentSlideNum(), 1);
    // The histogram is found under its old identifier, so other references by number still hold.
    EXPECT_NE(doc->GetObjectById(id), nullptr);
    doc->mniEditUndoClick(); // the new page
    EXPECT_EQ(doc->Slides().GetSlideCount(), 1);
}

TEST_F(EditCommands, InsertMenuFollowsThePageShown)
{
    TLayoutEditCommands commands(*doc);
    // Puts the six flags into one string, so a single comparison covers them all and a failure
    // shows which one differs. Each arg call fills the lowest marker left, so NewPage is the first
    // digit.
    const auto state = [&] {
        const TInsertMenuState s = commands.View1Click();
        return QString::fromLatin1("%1%2%3%4%5%6")
            .arg(int(s.NewPage))
            .arg(int(s.Plot2D))
            .arg(int(s.Histogram))
            .arg(int(s.Data))
            .arg(int(s.TextBox))
            .arg(int(s.Picture));
    };
    EXPECT_EQ(state(), QStringLiteral("111111")); // a page
    commands.mniToggleMasterSlideClick();
    ASSERT_TRUE(doc->Slides().IsMasterSlideShown());
    EXPECT_EQ(state(), QStringLiteral("011111")); // the master page: objects, no new page
    commands.mniToggleMasterSlideClick();
    EXPECT_FALSE(doc->Slides().IsMasterSlideShown());
}

TEST_F(EditCommands, SelectAllSelectsEveryContainerOfThePage)
{
    TOnSlideContainer *a = Histogram(20), *b = Histogram(200);
    // Starts with nothing selected, so the states checked below come from the command.
    doc->SetSelectionState(cs_NotSelected);
    TLayoutEditCommands(*doc).mniEditSelectAllClick();
    EXPECT_EQ(a->GetResizeMakerState(), cs_Selected);
    EXPECT_EQ(b->GetResizeMakerState(), cs_Selected);
}
} // namespace
