#include "foundation/options/display_stats_options.h"
#include "pageobjects/plotoptions/plot_options_basic.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>

namespace {

void EnsureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test_pageobjects";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// The stored font name "Arial" must draw with a face of the same metrics, so that text
// boxes and tables keep their line breaks and sizes (fonts-liberation provides it).
TEST(OptionFonts, ArialDrawsWithAMetricCompatibleFace)
{
    EnsureGuiApplication();
    TPlotOptionsBasic basic;
    basic.SetDefaults();
    tDisplayStatsOptions stats;
    stats.SetDefaults();
    for (const TFont &font : {basic.headTitleOptions.font, basic.legendOptions.font, stats.statFont}) {
        const QFontInfo info(font.ToQFont());
        EXPECT_EQ(info.family(), "Liberation Sans") << font.Name.toStdString();
        EXPECT_EQ(info.pixelSize(), -font.Height);
    }
}

} // namespace
