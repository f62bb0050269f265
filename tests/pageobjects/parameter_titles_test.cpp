// Parameter titles as a plot's options and as the user's default plot options choose them.

#include "fcsdata/fcs_file.h"
#include "foundation/param_label_sets.h"
#include "pageobjects/plotoptions/parameter_titles.h"
#include "pageobjects/useroptions/user_options.h"
#include "pageobjects/useroptions/user_parameter_titles.h"

#include <gtest/gtest.h>

namespace {

struct ParameterTitles : ::testing::Test
{
    ParameterTitles()
    {
        file.Keywords = {"$P1N=FSC-A", "$P1S=Size", "$P2N=SSC-A", "$P2S=", "$P3N="};
        auto set = std::make_unique<TParamLabelSet>("panel");
        TParamLabel *l = set->AddLabel();
        l->paramNumber = 2;
        l->paramName = "CD4";
        sets.AddSet(std::move(set));
    }

    Tfcs file;
    TParamLabelSetList sets;
};

TEST_F(ParameterTitles, ThePlotsOptionsChooseSourceSetAndStain)
{
    const struct
    {
        TDerivePlotTitles source;
        qint32 setIndex;
        quint8 nameOrStain;
        int number;
        const char *title;
    } cases[] = {
        {dptFcsFile, 0, 0, 1, "FSC-A"},
        {dptFcsFile, 0, 1, 1, "Size"},
        {dptFcsFile, 0, 1, 2, "Parameter 2"}, // an empty stain keyword
        {dptFcsFile, 0, 0, 3, "Parameter 3"}, // an empty name keyword
        {dptFcsFile, 0, 0, 9, "Parameter 9"}, // no such keyword
        {dptParamLabelSet, 0, 0, 2, "CD4"},
        {dptParamLabelSet, 0, 1, 2, "CD4"}, // the stain choice is the file's only
        {dptParamLabelSet, 0, 0, 1, "Parameter 1"}, // the set does not name it
        {dptParamLabelSet, 1, 0, 2, "Parameter 2"}, // no set of that index
        {dptParamLabelSet, -1, 0, 2, "Parameter 2"},
        {dptSpecifiedText, 0, 0, 1, "Parameter 1"},
    };
    for (const auto &c : cases) {
        TPlotOptionsFcs plot;
        plot.deriveTitlesFrom = c.source;
        plot.paramLabelSetListIndex = c.setIndex;
        plot.nameOrStainLabel = c.nameOrStain;
        const QString expected = QString::fromLatin1(c.title);
        EXPECT_EQ(deriveParameterTitleFromPlotOptions(&file, c.number, &plot, &sets), expected)
            << int(c.source) << " set " << c.setIndex << " stain " << int(c.nameOrStain) << " #" << c.number;

        // The user's default plot options choose the same way.
        TUserOptions user;
        user.PlotOptionsFcs.Assign(plot);
        EXPECT_EQ(deriveParameterTitle(&file, c.number, &user, &sets), expected) << "user options, #" << c.number;
    }
}

TEST_F(ParameterTitles, NoOptionsNoTitleNoFileOrSetsTheFallback)
{
    TPlotOptionsFcs plot;
    EXPECT_EQ(deriveParameterTitleFromPlotOptions(&file, 1, nullptr, &sets), QString());
    EXPECT_EQ(deriveParameterTitle(&file, 1, nullptr, &sets), QString());
    EXPECT_EQ(deriveParameterTitleFromPlotOptions(nullptr, 1, &plot, &sets), QStringLiteral("Parameter 1"));
    plot.deriveTitlesFrom = dptParamLabelSet;
    EXPECT_EQ(deriveParameterTitleFromPlotOptions(&file, 2, &plot, nullptr), QStringLiteral("Parameter 2"));
    // Only the user's plot options count, not the title source stored beside them.
    TUserOptions user;
    user.deriveTitlesFrom = dptParamLabelSet;
    EXPECT_EQ(deriveParameterTitle(&file, 2, &user, &sets), QStringLiteral("SSC-A"));
}

} // namespace
