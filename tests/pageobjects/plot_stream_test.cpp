// Both plots on the component stream: round trips in the published order with every extra,
// loading into a plot that has overlays, copies, damaged streams and the files named in a
// stream.

#include "plot_fixture.h"

#include "document/plot_support_helper.h"
#include "platform/streaming/class_registry.h"
#include "support/object_stream_bytes.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Test cases that save plots to a byte stream, load them back and compare. FullHistogram and
// Full2D build plots with distinctive values, SavedStreamBytes and LoadStreamBytes carry them
// over, and equality is judged by saving again. Other cases damage the bytes and require the load
// to fail with the target unchanged. Where files or pasted copies matter, the load stands between
// BeginLoading and EndLoading, and EndLoading does the work that needs the layout.
constexpr int32_t kFSC = 1, kSSC = 2, kFL1 = 3;

// The top-level property names of a component stream, each owned record's dotted names
// reduced to the record's name.
QStringList PropertyNames(const QByteArray &bytes)
{
    // The signature and the two header strings have to be read in this order before the first
    // property can be reached.
    TReader reader(bytes);
    reader.ReadSignature();
    reader.ReadName();
    reader.ReadShortString();
    QStringList names;
    while (!reader.EndOfList()) {
        // A nested name such as "plotOptionsBasic.x" is cut at its first dot and leaves
        // "plotOptionsBasic".
        const QString name = reader.ReadName().section(QLatin1Char('.'), 0, 0);
        if (name == QLatin1String("1Doverlays") || name == QLatin1String("2Doverlays")) {
            // Embedded components are read, not skipped.
            const TClassRegistry &classes =
                name[0] == u'1' ? TPlot1DCoreForm::OverlayClasses() : Tplot2dcoreform::OverlayClasses();
            reader.ReadListBegin();
            // The list holds its count first and then that many whole components, which the
            // classes registered for this kind of plot read.
            for (qint64 n = reader.ReadInteger(); n > 0; --n)
                ReadComponent(reader, classes);
            reader.ReadListEnd();
        } else if (name == QLatin1String("SupportHelper")) {
            TPlotSupportHelper helper(nullptr);
            reader.ReadListBegin();
            ReadComponentInto(reader, helper);
            reader.ReadListEnd();
        } else {
            reader.SkipValue();
        }
        // Only neighbours with the same name are merged. A record whose parts were scattered over
        // the stream would appear twice, and the comparison with the expected order would fail.
        if (names.isEmpty() || names.back() != name)
            names << name;
    }
    return names;
}

// Both kinds of plot start with these properties in this order; the expected lists append their
// own names to them.
const QStringList kFormProperties{"Left",      "Top",        "Width",      "Height", "oldID",
                                  "OrigWidth", "OrigHeight", "InternalID", "zoom",   "updateIfInvisible"};

// Adds two builders to the fixture, one for each kind of plot. They set many fields to distinctive
// values, so a property that gets lost on the stream shows up after loading.
class PlotStream : public PlotFixture
{
protected:
    std::unique_ptr<TPlot1DFcsCoreForm> FullHistogram()
    {
        auto plot = NewHistogram(4);
        AddOverlay(*plot, Data1File(), kFL1, QStringLiteral("1 A 2"));
        AddOverlay(*plot, ControlFile(), kFL1);
        plot->GetOverlay(1)->LegendText = QStringLiteral("control $FIL");
        plot->plotOptionsFcs.Setxscale(scl_log4);
        TPlotOptionsFcs1D options = plot->plotOptionsFcs1D;
        options.Normalise = 0;
        options.ctrlOvNum = 1;
        plot->SetplotOptionsFcs1D(options);
        TPlotOptionsBasic basic = plot->plotOptionsBasic;
        basic.headTitleOptions.text = QStringList{QStringLiteral("$FIL"), QStringLiteral("$DATE")};
        plot->SetplotOptionsBasic(basic);
        Tmarkerv2 &marker = plot->MarkerList.AddItem()->Marker();
        marker.SetNumber(3);
        plot->statsFormID = 12;
        plot->Setzoom(125);
        // Moves the counter on by one, so the stored manager is one that has already handed out an
        // identifier.
        plot->InternalIDManager.NextID();
        return plot;
    }
    std::unique_ptr<TPlot2dFcsCoreForm> Full2D()
    {
        auto plot = NewPlot2D(dt_Density, 5);
        AddOverlay(*plot, Data1File(), kFSC, kSSC, QStringLiteral("N 1"));
        AddOverlay(*plot, ControlFile(), kFSC, kSSC);
        // The shown gates are a list of numbers; gates 4 and 9 need not exist for the list to be
        // stored.
        plot->ShowGate(4);
        plot->ShowGate(9);
        plot->RegionStatsFormId = 21;
        plot->QuadStatsFormId = 22;
        plot->AllowQuadStatsMenu = false;
        plot->plotOptionsFcs.Setyscale(scl_log3);
        return plot;
    }
};

TEST_F(PlotStream, HistogramRoundTripInPublishedOrder)
{
    auto written = FullHistogram();
    const QByteArray bytes = SavedStreamBytes(*written);
    const QStringList expected = kFormProperties + QStringList{"plotOptionsBasic", "InternalIDManager", "restodisp",
                                                               "OverlayIDManager", "plotOptionsFcs", "plotOptionsFcs1D",
                                                               "MarkerList", "statsFormID", "SupportHelper", "SpecialControls", "1Doverlays"};
    EXPECT_EQ(PropertyNames(bytes), expected);
    TPlot1DFcsCoreForm read;
    LoadStreamBytes(read, bytes);
    EXPECT_EQ(read.GetOverlayCount(), 2);
    EXPECT_EQ(read.GetOverlay(1)->LegendText, QStringLiteral("control $FIL"));
    EXPECT_EQ(dynamic_cast<T1DFcsOverlay *>(read.GetOverlay(0))->GetGateStr(), QStringLiteral("1 A 2"));
    EXPECT_EQ(read.plotOptionsFcs.xscale(), scl_log4);
    EXPECT_EQ(read.plotOptionsFcs1D.ctrlOvNum, 1);
    EXPECT_EQ(read.plotOptionsBasic.headTitleOptions.text, written->plotOptionsBasic.headTitleOptions.text);
    EXPECT_EQ(read.MarkerList.Count(), 1);
    EXPECT_EQ(read.statsFormID, 12);
    EXPECT_EQ(read.Getzoom(), 125);
    EXPECT_EQ(read.restodisp(), 1024);
    EXPECT_EQ(read.oldID, 4);
    // Read overlays take the next identifiers after the stored counter.
    EXPECT_EQ(read.GetOverlay(0)->InternalID, 3);
    EXPECT_EQ(read.GetOverlay(1)->InternalID, 4);
    TPlot1DFcsCoreForm again;
    LoadStreamBytes(again, bytes);
    // Because loading moves the identifiers on, a loaded plot is compared with a second load of
    // the same bytes and not with the original stream.
    EXPECT_EQ(SavedStreamBytes(again), SavedStreamBytes(read));
}

TEST_F(PlotStream, TwoDRoundTripInPublishedOrder)
{
    auto written = Full2D();
    const QByteArray bytes = SavedStreamBytes(*written);
    const QStringList expected =
        kFormProperties + QStringList{"plotOptionsBasic",   "InternalIDManager",  "restodisp",       "OverlayIDManager",
                                      "plotOptionsFcs",     "plotOptionsFcs2D",   "RegionStatsFormId", "QuadStatsFormId",
                                      "AllowQuadStatsMenu", "AllowRegionStatsMenu", "SupportHelper", "SpecialControls", "2Doverlays",
                                      "showgates",          "QuadTextBoxes"};
    EXPECT_EQ(PropertyNames(bytes), expected);
    TPlot2dFcsCoreForm read;
    LoadStreamBytes(read, bytes);
    EXPECT_EQ(read.GetOverlayCount(), 2);
    EXPECT_EQ(read.GetOverlay(0)->GetGateStr(), QStringLiteral("N 1"));
    EXPECT_EQ(read.GetTwoDType(), dt_Density);
    // 128 is the resolution that a density plot gets by default, so the stored value and not that
    // of a bare plot must arrive.
    EXPECT_EQ(read.restodisp(), 128);
    EXPECT_EQ(read.ShownGates().Count(), 2);
    EXPECT_EQ(read.ShownGates().GetInt(1), 9);
    EXPECT_EQ(read.RegionStatsFormId, 21);
    EXPECT_EQ(read.QuadStatsFormId, 22);
    EXPECT_FALSE(read.AllowQuadStatsMenu);
    EXPECT_EQ(read.plotOptionsFcs.yscale(), scl_log3);
    TPlot2dFcsCoreForm again;
    LoadStreamBytes(again, bytes);
    EXPECT_EQ(SavedStreamBytes(again), SavedStreamBytes(read));
}

// "QuadTextBoxes" with no text box: Int32 2, Int32 0; "SpecialControls" likewise.
TEST_F(PlotStream, EmptyBinaryExtrasAreVersionAndCount)
{
    auto plot = NewPlot2D(dt_Dot);
    const QByteArray bytes = SavedStreamBytes(*plot);
    const QByteArray empty = QByteArray::fromHex("0a08000000" "0200000000000000");
    // The byte before the name is its length, 13 here and 15 below. A hex escape in C++ goes on as
    // long as hex digits follow, so a name that starts with A to F would need a split literal.
    EXPECT_TRUE(bytes.contains(QByteArray("\x0dQuadTextBoxes") + empty));
    EXPECT_TRUE(bytes.contains(QByteArray("\x0fSpecialControls") + empty));
}

TEST_F(PlotStream, LoadingReplacesTheOverlaysAndRecoloursEqualColours)
{
    auto written = FullHistogram();
    // Writing the colours directly avoids the check for clashes that addoverlay makes, and so puts
    // two equal colours on the stream.
    written->GetOverlay(0)->color = 0x0000FF;
    written->GetOverlay(1)->color = 0x0000FF;
    const QByteArray bytes = SavedStreamBytes(*written);
    auto target = NewHistogram(6);
    // The target starts with three overlays and has to end with the two from the stream, neither
    // five nor three.
    for (int i = 0; i < 3; ++i)
        AddOverlay(*target, Data1File(), kFSC);
    LoadStreamBytes(*target, bytes);
    ASSERT_EQ(target->GetOverlayCount(), 2);
    EXPECT_EQ(target->GetOverlay(0)->color, 0x0000FF);
    EXPECT_EQ(target->GetOverlay(1)->color, 0x800080) << "the second red moved on";
    EXPECT_TRUE(target->GetOverlay(0)->fillArea == written->GetOverlay(0)->fillArea) << "stored fill kept";

    auto written2 = Full2D();
    auto target2 = NewPlot2D(dt_Dot, 7);
    AddOverlay(*target2, Data1File(), kFSC, kSSC);
    AddOverlay(*target2, Data1File(), kFSC, kSSC);
    AddOverlay(*target2, Data1File(), kFSC, kSSC);
    LoadStreamBytes(*target2, SavedStreamBytes(*written2));
    EXPECT_EQ(target2->GetOverlayCount(), 2);
}

// A copy (clipboard, duplicate) names no statistics table: the tables are the original's.
TEST_F(PlotStream, APastedCopyResetsItsStatisticsLinks)
{
    for (bool pasted : {false, true}) {
        auto written = Full2D();
        auto copy = NewPlot2D(dt_Dot, 8);
        copy->BeginLoading();
        LoadStreamBytes(*copy, SavedStreamBytes(*written));
        // The links are settled here and not while reading: with false they keep the stored
        // numbers, with true they become -1, which names no table.
        copy->EndLoading(pasted);
        EXPECT_EQ(copy->RegionStatsFormId, pasted ? -1 : 21);
        EXPECT_EQ(copy->QuadStatsFormId, pasted ? -1 : 22);

        auto histogram = FullHistogram();
        auto copy1 = NewHistogram(9);
        copy1->BeginLoading();
        LoadStreamBytes(*copy1, SavedStreamBytes(*histogram));
        copy1->EndLoading(pasted);
        EXPECT_EQ(copy1->statsFormID, pasted ? -1 : 12);
    }
}

// Every cut of the stream fails, and the plot stays as it was.
template <class Plot>
void ExpectCutsFailAndChangeNothing(Plot &target, const QByteArray &bytes)
{
    const QByteArray before = SavedStreamBytes(target);
    int failures = 0;
    // n is the number of bytes kept, from none up to all but the last; the complete stream is left
    // out because it would load.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        try {
            LoadStreamBytes(target, bytes.left(n));
            ADD_FAILURE() << "a stream cut after " << n << " of " << bytes.size() << " bytes was read";
        } catch (const Exception &) {
            ++failures;
        }
        // Saving the target after each cut would be slow, so its state is compared at every 97th
        // cut and at the last one. Damage done in between still shows at the next comparison.
        if (n % 97 == 0 || n + 1 == bytes.size()) {
            ASSERT_EQ(SavedStreamBytes(target), before) << "changed by a cut after " << n << " bytes";
        }
    }
    EXPECT_EQ(failures, bytes.size());
}

TEST_F(PlotStream, CutStreamsFailAndChangeNothing)
{
    auto histogram = FullHistogram();
    auto target = NewHistogram(10);
    // The target has an overlay of its own, so a load that cleared the list before it failed would
    // be noticed.
    AddOverlay(*target, Data1File(), kFSC);
    ExpectCutsFailAndChangeNothing(*target, SavedStreamBytes(*histogram));

    auto plot = Full2D();
    // Kind and shown gates also differ from the plot on the stream, so a partial takeover of
    // either would change the saved bytes.
    auto target2 = NewPlot2D(dt_Contour, 11);
    AddOverlay(*target2, Data1File(), kFSC, kSSC);
    target2->ShowGate(2);
    ExpectCutsFailAndChangeNothing(*target2, SavedStreamBytes(*plot));
}

// A stream with an extra property replaced by other bytes.
QByteArray WithExtra(const QByteArray &bytes, const QByteArray &name, const QByteArray &replacement)
{
    // The search includes the length byte in front of the name, 10 for "1Doverlays", so the same
    // letters inside a longer name do not match. Everything after this property is dropped from
    // the result.
    const qsizetype at = bytes.indexOf(char(name.size()) + name);
    EXPECT_GE(at, 0) << name.toStdString();
    // The stream ends with the extra's frame, the properties' end marker and the children's.
    QByteArray out = bytes.left(at);
    out += char(name.size()) + name + replacement;
    out += QByteArray(2, '\0');
    return out;
}

TEST_F(PlotStream, CountsBeyondTheBytesAndForeignClassesAreRefused)
{
    auto plot = FullHistogram();
    const QByteArray bytes = SavedStreamBytes(*plot);
    auto target = NewHistogram(12);
    AddOverlay(*target, Data1File(), kFSC);
    const QByteArray before = SavedStreamBytes(*target);

    QByteArray huge;
    {
        TWriter w(huge);
        w.WriteListBegin();
        // Announces two billion overlays with none following. The reader has to refuse this with
        // EReadError and must not build on the count.
        w.WriteInteger(2000000000);
        w.WriteListEnd();
    }
    EXPECT_THROW(LoadStreamBytes(*target, WithExtra(bytes, "1Doverlays", huge)), EReadError);

    QByteArray foreign;
    {
        TWriter w(foreign);
        w.WriteListBegin();
        w.WriteInteger(1);
        tmarkerV2Collection markers;
        TMarkerItem &item = *markers.AddItem();
        // A marker item is a valid component, but its class is not among the overlay classes, so
        // it must be refused in this list.
        WriteComponent(w, item);
        w.WriteListEnd();
    }
    EXPECT_THROW(LoadStreamBytes(*target, WithExtra(bytes, "1Doverlays", foreign)), EReadError);

    // A helper component of another class.
    QByteArray otherHelper;
    {
        TWriter w(otherHelper);
        w.WriteListBegin();
        tmarkerV2Collection markers;
        WriteComponent(w, *markers.AddItem());
        w.WriteListEnd();
    }
    EXPECT_THROW(LoadStreamBytes(*target, WithExtra(bytes, "SupportHelper", otherHelper)), EReadError);

    QByteArray controls = QByteArray::fromHex("0a08000000" "02000000ffffff7f");
    EXPECT_THROW(LoadStreamBytes(*target, WithExtra(bytes, "SpecialControls", controls)), EReadError);
    // One comparison after the four refused loads covers them together: a change left by any of
    // them would show here.
    EXPECT_EQ(SavedStreamBytes(*target), before);

    auto plot2 = Full2D();
    const QByteArray bytes2 = SavedStreamBytes(*plot2);
    TPlot2dFcsCoreForm target2;
    QByteArray gates;
    {
        TWriter w(gates);
        w.WriteListBegin();
        // Announces 100000 gate numbers and writes a single one.
        w.WriteInteger(100000);
        w.WriteInteger(1);
        w.WriteListEnd();
    }
    EXPECT_THROW(LoadStreamBytes(target2, WithExtra(bytes2, "showgates", gates)), EReadError);
    const QByteArray boxes = QByteArray::fromHex("0a0c000000" "0200000010000000" "01000000");
    EXPECT_THROW(LoadStreamBytes(target2, WithExtra(bytes2, "QuadTextBoxes", boxes)), EReadError);
    // The overlays stand before both damaged properties on the stream, so good overlays came
    // first. A load that fails later still must not leave them in the plot.
    EXPECT_EQ(target2.GetOverlayCount(), 0);
}

// Loading binds the overlays to the layout's files; a stored name of a file the layout does
// not hold is opened through the layout, when it is a regular file.
TEST_F(PlotStream, AfterLoadingOpensStoredFileNames)
{
    auto written = FullHistogram();
    const QByteArray bytes = SavedStreamBytes(*written);
    QTemporaryDir folder;
    {
        // Another layout, whose file manager holds none of the files.
        TfcsManager otherFiles;
        // The managers and the layout are declared before the plot and so outlive it; the plot is
        // destroyed first, while the layout it was attached to still exists.
        FakeLayoutOpeningFiles other;
        other.fcsManager = &otherFiles;
        other.gates = &gates;
        other.userOptions = &user;
        TPlot1DFcsCoreForm read;
        // The plot is attached to its layout before loading starts, since EndLoading finds and
        // opens the files through it.
        read.SetNewChild(&other);
        read.BeginLoading();
        LoadStreamBytes(read, bytes);
        read.EndLoading(false);
        EXPECT_EQ(other.opened, (QStringList{Data1File(), ControlFile()}));
        ASSERT_TRUE(read.getFcs(0));
        EXPECT_EQ(read.getFcs(0)->FileName, Data1File());
        // The file was opened for this one overlay, so it is held exactly once.
        EXPECT_EQ(otherFiles.RefCountOfFcs(read.getFcs(0)), 1);
    }
    {
        // The same layout: its files are held once more.
        Tfcs *data1 = written->getFcs(0);
        const int32_t refs = files.RefCountOfFcs(data1);
        TPlot1DFcsCoreForm read;
        read.SetNewChild(&layout);
        read.BeginLoading();
        LoadStreamBytes(read, bytes);
        read.EndLoading(true);
        EXPECT_EQ(read.getFcs(0), data1);
        // A file the layout already holds is shared and not opened again: the same object comes
        // back and its count rises by one for the new overlay.
        EXPECT_EQ(files.RefCountOfFcs(data1), refs + 1);
    }
    {
        // Names that are no regular file open nothing and raise nothing.
        QByteArray renamed = bytes;
        // The folder's path is filled up with slashes to the length of the file name, so the
        // length stored in front of the string still fits. leftJustified does not shorten, so the
        // folder's path must not be longer than the name it replaces.
        renamed.replace(Data1File().toUtf8(), folder.path().toUtf8().leftJustified(Data1File().size(), '/'));
        TfcsManager otherFiles;
        FakeLayoutOpeningFiles other;
        other.fcsManager = &otherFiles;
        other.gates = &gates;
        TPlot1DFcsCoreForm read;
        read.SetNewChild(&other);
        read.BeginLoading();
        LoadStreamBytes(read, renamed);
        EXPECT_NO_THROW(read.EndLoading(false));
        // The overlay with the unusable name stays without a file, and the other one is still
        // opened, so one bad name does not stop the rest.
        EXPECT_EQ(other.opened, QStringList{ControlFile()});
        EXPECT_EQ(read.getFcs(0), nullptr);
    }
}

} // namespace
