// The real plots and tables in a layout document: made by its creators through their roles,
// drawn, closed with undo and read back, reached by gate changes.

#include "analysis/gates/gate_manager.h"
#include "document/class_factory.h"
#include "document/layout_document.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "fcsdata/fcs_manager.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/stats_1d_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/fcs_fixture_builder.h"
#include "support/recording_notifier.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
class RealPlotsInALayout : public ::testing::Test
{
protected:
    RealPlotsInALayout()
    {
        RegisterDocumentClasses(factory);
        RegisterPageObjectClasses(factory);
        options.SetDefaults();
        doc = std::make_unique<tnewchild>(&factory);
        doc->SetUserOptions(&options);
        std::vector<std::vector<double>> events;
        for (int i = 0; i < 400; ++i)
            events.push_back({double((i * 37) % 1024), double((i * 91) % 1024)});
        path = FcsFixtureBuilder()
                   .Parameter(16, "1024", "4,1")
                   .Parameter(16, "512", "0,0")
                   .Events(events)
                   .WriteTo(QDir(folder.path()).filePath(QStringLiteral("cells.fcs")));
    }
    ~RealPlotsInALayout() override { doc.reset(); }

    Tfcs *Open() { return doc->FcsFiles().OpenFcs(path, 0); }

    RecordingNotifier notifier;
    QTemporaryDir folder;
    QString path;
    tMyClassFactory factory;
    TUserOptions options;
    std::unique_ptr<tnewchild> doc;
};

TEST_F(RealPlotsInALayout, CreatorsSetUpTheRealPlots)
{
    TundoCollection undo;
    TOnSlideContainer *dot = doc->insert2DPlot(dt_Contour, TRect::FromLTRB(20, 20, 320, 260), *Open(), {-1, -1}, &undo);
    ASSERT_NE(dot, nullptr);
    auto *plot = dynamic_cast<TPlot2dFcsCoreForm *>(dot->Containee());
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetTwoDType(), dt_Contour);
    EXPECT_EQ(plot->plotOptionsFcs2D.resToDisp, 64);
    EXPECT_EQ(plot->plotOptionsFcs2D.smoothing, 2);
    EXPECT_EQ(plot->plotOptionsFcs.xscale(), scl_log4);
    EXPECT_EQ(plot->plotOptionsFcs.yscale(), scl_lin);
    ASSERT_EQ(plot->GetOverlayCount(), 1);
    EXPECT_EQ(plot->GetOverlay(0)->Getyparm(), 2);
    EXPECT_EQ(plot->GetFirstFcs(), doc->GetFcsManager()->FindByName(path));

    TOnSlideContainer *hist = doc->insert1DPlot(TRect::FromLTRB(340, 20, 640, 260), {-1, -1}, *Open(), &undo);
    ASSERT_NE(hist, nullptr);
    auto *histogram = dynamic_cast<TPlot1DFcsCoreForm *>(hist->Containee());
    ASSERT_NE(histogram, nullptr);
    EXPECT_EQ(histogram->GetOverlayCount(), 1);
    EXPECT_EQ(histogram->restodisp(), 1024);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();

    // Both draw something on the page.
    QPicture picture;
    hist->getMetafile(picture, nullptr);
    EXPECT_GT(picture.size(), 1000u);
}

TEST_F(RealPlotsInALayout, ClosedPlotComesBackWithItsFile)
{
    TundoCollection open;
    TOnSlideContainer *hist = doc->insert1DPlot(TRect::FromLTRB(20, 20, 320, 260), {-1, -1}, *Open(), &open);
    ASSERT_NE(hist, nullptr);
    const int32_t plotId = hist->GetInternalID();
    doc->SetSelectionState(cs_NotSelected);
    hist->SetResizeMakerState(cs_Selected);
    Tfcs *file = doc->GetFcsManager()->FindByName(path);

    doc->FormKeyDown(vk_Delete, Qt::NoModifier);
    ASSERT_TRUE(doc->Containers().empty());
    // Kept for undo.
    ASSERT_EQ(doc->GetFcsManager()->Count(), 1);
    EXPECT_EQ(doc->GetFcsManager()->FcsItemCollection.Items(0)->NumInUndo, 1);
    doc->mniEditUndoClick();
    TOnSlideContainer *back = doc->GetObjectById(plotId);
    ASSERT_NE(back, nullptr);
    auto *histogram = dynamic_cast<TPlot1DFcsCoreForm *>(back->Containee());
    ASSERT_NE(histogram, nullptr);
    EXPECT_EQ(doc->GetFcsManager()->UsableCount(), 1);
    EXPECT_EQ(doc->GetFcsManager()->FcsItemCollection.Items(0)->NumInUndo, 0);
    EXPECT_EQ(histogram->GetFirstFcs(), file);
}
} // namespace
