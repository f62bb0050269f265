// Undo of option changes of one page object, on real plots: the stored options come back,
// and an item whose object is gone or was never given refuses with its message.

#include "document/class_factory.h"
#include "document/container_options.h"
#include "document/layout_document.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/undo_object_options.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/fcs_fixture_builder.h"
#include "support/recording_notifier.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// Puts a histogram of a small three-event file on a real layout, then changes its options and
// undoes the change through items used directly, outside the undo manager. An item is bound to its
// object first, the option is changed through the object's own setter, and Undo must return the
// earlier value. The refusals are checked by catching the exception and comparing its text.
class ObjectOptionsUndo : public ::testing::Test
{
protected:
    ObjectOptionsUndo()
    {
        RegisterDocumentClasses(factory);
        RegisterPageObjectClasses(factory);
        options.SetDefaults();
        doc = std::make_unique<tnewchild>(&factory);
        doc->SetUserOptions(&options);
        path = FcsFixtureBuilder()
                   .Parameter(16, "1024", "0,0")
                   .Events({{1}, {200}, {400}})
                   .WriteTo(QDir(folder.path()).filePath(QStringLiteral("cells.fcs")));
        hist = doc->insert1DPlot(TRect::FromLTRB(20, 20, 220, 180), {-1, -1}, *doc->FcsFiles().OpenFcs(path, 0),
                                 nullptr);
    }
    // Destroys the layout while the options, the factory and the folder holding its data file
    // still exist.
    ~ObjectOptionsUndo() override { doc.reset(); }

    RecordingNotifier notifier;
    QTemporaryDir folder;
    QString path;
    tMyClassFactory factory;
    TUserOptions options;
    std::unique_ptr<tnewchild> doc;
    // Not owned here. The tests check it for null before use, since the constructor does not.
    TOnSlideContainer *hist = nullptr;
};

TEST_F(ObjectOptionsUndo, PlotOptionsComeBack)
{
    ASSERT_NE(hist, nullptr);
    auto *plot = dynamic_cast<TPlot1DFcsCoreForm *>(hist->Containee());
    ASSERT_NE(plot, nullptr);
    tUndoPlotOptionsFcsChange item;
    EXPECT_EQ(item.Caption, QStringLiteral("Plot Options Change"));
    // No separate store call follows, so the old options have to be taken at this point; binding
    // after the change would bring back the changed ones.
    item.SetPlot(plot);
    const bool before = plot->GetplotOptionsFcs().formatShowParamLabels;
    TPlotOptionsFcs changed;
    changed.Assign(plot->GetplotOptionsFcs());
    changed.formatShowParamLabels = !before;
    plot->SetplotOptionsFcs(changed);
    // Shows that the setter took effect; otherwise the check after Undo would pass without
    // anything having been undone.
    ASSERT_NE(plot->GetplotOptionsFcs().formatShowParamLabels, before);
    item.Undo();
    EXPECT_EQ(plot->GetplotOptionsFcs().formatShowParamLabels, before);

    QObject plain;
    try {
        item.SetPlot(&plain);
        // Reached only when SetPlot does not throw, which would otherwise go unnoticed because the
        // catch block would be skipped.
        ADD_FAILURE() << "a plain object was taken";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("cannot assign a plot to tUndoPlotOptionsFcsChange that does not "
                                              "support IHasPlotOptionsFcs"));
    }
}

TEST_F(ObjectOptionsUndo, ContainerOptionsComeBackAndAnUnsetItemRefuses)
{
    ASSERT_NE(hist, nullptr);
    tUndoDataFormFormatChange grid;
    EXPECT_EQ(grid.Caption, QStringLiteral("Data Form Format Change"));
    grid.SetContainer(hist);
    TContainerOptions changed;
    changed.Assign(hist->GetContainerOptions());
    changed.LockAspectRatio = !changed.LockAspectRatio;
    // Still the original value, because only the separate copy has been flipped so far. If the
    // lock was off, the copy says on, and Undo must leave it off.
    const bool before = hist->GetContainerOptions().LockAspectRatio;
    hist->SetContainerOptions(changed);
    grid.Undo();
    EXPECT_EQ(hist->GetContainerOptions().LockAspectRatio, before);

    tUndoPlot1DRichFormatChange text;
    EXPECT_EQ(text.Caption, QStringLiteral("Text Box Format Change"));
    try {
        // No text box was given to this item, so Undo has nothing to restore and must throw.
        text.Undo();
        ADD_FAILURE() << "undone without a text box";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("cannot undo tUndoPlot1DRichFormatChange before setting the rich property"));
    }
}
} // namespace
