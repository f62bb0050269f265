// The plots the new-item wizard offers come from the layout's pages: a histogram with its
// marker numbers, on its page, with its data file and picture.

#include "analysis/gates/marker.h"
#include "batch/ui/wizard_bt_item_form.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "plot_window_fixture.h"

#include <QFileInfo>

namespace
{
// Adds nothing to the shared plot window fixture but a test suite name of its own.
class BatchItemPlots : public PlotWindowFixture
{
};
} // namespace

TEST_F(BatchItemPlots, HistogramOfThePageIsOfferedWithItsMarkers)
{
    Tfcs *file = OpenWindow();
    ASSERT_NE(file, nullptr);
    // An open data file is not enough to be offered: the list stays empty until a plot lies on a
    // page.
    EXPECT_TRUE(CollectBTPlotCandidates(Doc()).isEmpty());
    const TRect page = Doc().Slides().GetCurrentSlide()->GetSlideRect();
    TOnSlideContainer *container =
        Doc().insert1DPlot(TRect::FromLTRB(0, 0, 420, 340), {page.Left + 20, page.Top + 20}, *file, nullptr);
    ASSERT_NE(container, nullptr);
    auto *plot = dynamic_cast<TPlot1DFcsCoreForm *>(container->Containee());
    ASSERT_NE(plot, nullptr);
    // The numbers have a gap on purpose of the check below: positions would give 1 and 2, while
    // the offer must carry 1 and 4. Both markers cover the same range, 10 to 40, so the number is
    // what tells them apart.
    for (int32_t number : {1, 4}) {
        Tmarkerv2 marker;
        marker.resolution = 256;
        marker.low = 10;
        marker.high = 40;
        marker.yPos = 0.5;
        marker.SetNumber(number);
        plot->AddMarker(marker, nullptr);
    }
    QApplication::processEvents();

    const QList<TBTPlotCandidate> plots = CollectBTPlotCandidates(Doc());
    ASSERT_EQ(plots.size(), 1);
    const TBTPlotCandidate &offered = plots.first();
    EXPECT_EQ(offered.id, container->GetInternalID());
    EXPECT_TRUE(offered.histogram);
    EXPECT_EQ(offered.pageIndex, 0);
    EXPECT_EQ(offered.identifier, plot->GetIdentifierText());
    EXPECT_EQ(offered.markers, QList<int32_t>({1, 4}));
    ASSERT_EQ(offered.overlayFiles.size(), 1);
    // Only the names are compared, so a different spelling of the folder does not matter.
    EXPECT_EQ(QFileInfo(offered.overlayFiles.first()).fileName(), QFileInfo(file->FileName).fileName());
    // Tested first because the next line calls it to draw the picture.
    ASSERT_TRUE(offered.picture);
    EXPECT_FALSE(offered.picture().boundingRect().isEmpty());
}
