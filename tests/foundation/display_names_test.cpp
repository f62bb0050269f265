/*
 * Checks how a parameter's title is chosen from a file keyword or a label set, with "Parameter n"
 * when the chosen source has no text, and how file names are shown with or without folders.
 */
#include "foundation/display_names.h"
#include "foundation/keyword_source.h"
#include "foundation/param_label_sets.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {
class FakeFile : public IKeywordSource
{
public:
    // Lookups upper-case the name, so the map's keys must be in upper case; a missing keyword
    // gives an empty string, the same as one stored empty.
    QString GetKeywordValue(const QString &name) const override { return keywords.value(name.toUpper()); }
    QMap<QString, QString> keywords;
};
} // namespace

TEST(DeriveParameterTitle, BySourceWithFallback)
{
    FakeFile file;
    file.keywords = {{"$P1N", "FSC-A"}, {"$P1S", "Size"}, {"$P2N", ""}};
    TParamLabelSetList sets;
    auto set = std::make_unique<TParamLabelSet>("panel");
    TParamLabel *l = set->AddLabel();
    l->paramNumber = 1;
    l->paramName = "CD4";
    sets.AddSet(std::move(set));

    // The fallback does not move on to another source: parameter 1 with set index 1 gives
    // "Parameter 1" although the file holds FSC-A. Indexes 1 and -1 both lie outside the single
    // set.
    const struct { const IKeywordSource *file; int n; TDerivePlotTitles src; int setIndex; bool stain; const char *title; } cases[] = {
        {&file, 1, dptFcsFile, 0, false, "FSC-A"},
        {&file, 1, dptFcsFile, 0, true, "Size"},
        {&file, 2, dptFcsFile, 0, false, "Parameter 2"},
        {&file, 3, dptFcsFile, 0, false, "Parameter 3"},
        {nullptr, 1, dptFcsFile, 0, false, "Parameter 1"},
        {&file, 1, dptParamLabelSet, 0, false, "CD4"},
        {&file, 2, dptParamLabelSet, 0, false, "Parameter 2"},
        {&file, 1, dptParamLabelSet, 1, false, "Parameter 1"},
        {&file, 1, dptParamLabelSet, -1, false, "Parameter 1"},
        {&file, 1, dptSpecifiedText, 0, false, "Parameter 1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(deriveParameterTitleFrom(c.file, c.n, c.src, &sets, c.setIndex, c.stain), QString::fromLatin1(c.title))
            << c.n << " " << int(c.src) << " " << c.setIndex;

    EXPECT_EQ(deriveParameterTitleFrom(&file, 1, dptParamLabelSet, nullptr, 0, false), "Parameter 1");
}

TEST(DisplayFileName, FoldersOnlyWhenShown)
{
    EXPECT_EQ(displayFileName("/data/day1/tube1.fcs", false), "tube1.fcs");
    EXPECT_EQ(displayFileName("/data/day1/tube1.fcs", true), "/data/day1/tube1.fcs");
    EXPECT_EQ(displayFileName("tube1.fcs", false), "tube1.fcs");
}
