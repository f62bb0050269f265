/*
 * Covers markers from the single object up to the editor that changes several at once: naming,
 * bound checks, conversion from version 1 values, streaming, collections and gate link keys. Most
 * tests set the resolution first, because the allowed bounds depend on it. The stream tests save,
 * load into a fresh object and compare the fields.
 */
#include "analysis/gates/marker.h"
#include "analysis/gates/marker_gate_link.h"
#include "support/object_stream_bytes.h"
#include "support/qt_gtest_printers.h"

#include <QBuffer>
#include <gtest/gtest.h>

TEST(Marker, DefaultsAndRenamingByNumber)
{
    Tmarkerv2 m;
    EXPECT_TRUE(m.showme);
    EXPECT_EQ(m.width, 1);
    EXPECT_EQ(m.color, 0);
    EXPECT_EQ(m.resolution, 0);
    m.SetNumber(3);
    EXPECT_EQ(m.MarkerName, "M3"); // an empty name follows the number
    // A name equal to "M" plus the current number, in either case, counts as automatic and is
    // replaced when the number changes.
    for (const char *name : {"M3", "m3"}) {
        m.SetNumber(3);
        m.MarkerName = QString::fromLatin1(name);
        m.SetNumber(5);
        EXPECT_EQ(m.MarkerName, "M5") << name;
    }
    m.MarkerName = "CD4+";
    m.SetNumber(6);
    EXPECT_EQ(m.MarkerName, "CD4+");
    EXPECT_EQ(m.Number(), 6);
    // The number is 6 at this point, so "M5" is not the automatic name and survives.
    m.MarkerName = "M5"; // names another number: kept
    m.SetNumber(7);
    EXPECT_EQ(m.MarkerName, "M5");
}

TEST(Marker, BoundChecks)
{
    Tmarkerv2 m;
    // Bounds run from 0 to resolution - 1, here 1023, and each is also limited by the other: a
    // high of 9 falls below the low of 10, a low of 501 exceeds the high of 500.
    m.resolution = 1024;
    m.low = 10;
    m.high = 500;
    QString msg;
    EXPECT_FALSE(CheckHigh(m, 1024, msg));
    EXPECT_EQ(msg, "High marker bound cannot be greater than 1023");
    EXPECT_TRUE(CheckHigh(m, 1023, msg));
    EXPECT_FALSE(CheckHigh(m, 9, msg));
    EXPECT_EQ(msg, "High marker bound cannot be less than low marker bound");
    EXPECT_FALSE(CheckLow(m, 501, msg));
    EXPECT_EQ(msg, "Low marker bound cannot be greater than high marker bound");
    EXPECT_FALSE(CheckLow(m, -1, msg));
    EXPECT_EQ(msg, "Low marker bound cannot be less than 0");
    EXPECT_TRUE(CheckLow(m, 0, msg));
}

TEST(Marker, VersionOneAssignNeedsTheResolution)
{
    TMarkerV1Values v1;
    v1.flowbound = 4;
    v1.fhighbound = 40;
    v1.Desc = "old";
    Tmarkerv2 m;
    // The resolution of a new marker is 0, which AssignV1 refuses. The try block is used because
    // the message is checked as well as the throw.
    try {
        m.AssignV1(v1);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Cannot assign V1 marker before the resolution is set");
    }
    m.resolution = 256;
    // Given a value other than the default 1, to show that the assignment leaves the width alone.
    m.width = 3;
    m.AssignV1(v1);
    EXPECT_EQ(m.high, 40);
    EXPECT_EQ(m.MarkerName, "old");
    EXPECT_EQ(m.width, 3);
}

TEST(Marker, ObjectStreamRoundTripUnderTheWrapper)
{
    Tmarkerv2 m;
    m.resolution = 1024;
    // This and the other fractions are exact in binary, so they can be compared for equality after
    // the round trip.
    m.low = 12.5;
    m.high = 1000.25;
    m.yPos = 0.75;
    m.SetNumber(4);
    m.MarkerName = "Pos";
    m.ApplyToOverlay = 2;
    m.showme = false;
    m.color = 0xFF00;
    m.width = 2;
    m.ShowMarkerNum = true;
    const QByteArray bytes = SavedStreamBytes(m);
    // The stream names a wrapper class and prefixes the properties with "Marker.", yet it loads
    // straight into a plain Tmarkerv2.
    EXPECT_TRUE(bytes.contains("TMarkerV2Wrapper"));
    EXPECT_TRUE(bytes.contains("Marker.MarkerName"));
    EXPECT_TRUE(bytes.contains("Marker.markerPoints"));
    Tmarkerv2 back;
    LoadStreamBytes(back, bytes);
    EXPECT_EQ(back.resolution, 1024);
    EXPECT_EQ(back.low, 12.5);
    EXPECT_EQ(back.high, 1000.25);
    EXPECT_EQ(back.yPos, 0.75);
    EXPECT_EQ(back.Number(), 4);
    EXPECT_EQ(back.MarkerName, "Pos");
    EXPECT_EQ(back.ApplyToOverlay, 2);
    EXPECT_FALSE(back.showme);
    EXPECT_EQ(back.color, 0xFF00);
    EXPECT_EQ(back.width, 2);
    EXPECT_TRUE(back.ShowMarkerNum);
}

namespace
{
// A plot-like owner writing its markers as a collection property.
class MarkerHolder : public IStreamPersistent
{
public:
    tmarkerV2Collection markers;
    QString ClassName() const override { return "Holder"; }
    void WriteProperties(TWriter &w) override { markers.WriteCollection(w, "Markers"); }
    bool ReadProperty(const QString &name, TReader &r) override
    {
        // An unknown name returns false before anything is taken from the reader.
        if (name != "Markers")
            return false;
        markers.ReadCollection(r);
        return true;
    }
};
} // namespace

TEST(MarkerCollection, LookupsAssignAndCollectionStream)
{
    MarkerHolder h;
    for (int n : {1, 2, 3}) {
        // The item belongs to the collection, and the reference edits it in place.
        Tmarkerv2 &m = h.markers.AddItem()->Marker();
        m.SetNumber(n);
        m.resolution = 256;
        m.high = n * 10;
    }
    // The lookup takes a pointer, so a marker that is not in the collection gives -1.
    const Tmarkerv2 *second = &h.markers.GetMarkerItem(1)->Marker();
    EXPECT_EQ(h.markers.IndexOfMarker(second), 1);
    Tmarkerv2 stranger;
    EXPECT_EQ(h.markers.IndexOfMarker(&stranger), -1);
    EXPECT_EQ(h.markers.FindByNumber(3)->high, 30);
    EXPECT_FALSE(h.markers.NumberExists(4));

    MarkerHolder back;
    QByteArray bytes = ComponentStreamBytes(h);
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    ReadComponentStreamInto(b, back);
    ASSERT_EQ(back.markers.Count(), 3);
    EXPECT_EQ(back.markers.GetMarkerItem(2)->Marker().MarkerName, "M3");
    EXPECT_EQ(back.markers.GetMarkerItem(2)->Marker().high, 30);

    tmarkerV2Collection copy;
    // The extra item shows that Assign replaces the contents: the count must be 3, not 4.
    copy.AddItem();
    copy.Assign(h.markers);
    ASSERT_EQ(copy.Count(), 3);
    // Different addresses mean that the markers were copied, not shared.
    EXPECT_NE(&copy.GetMarkerItem(0)->Marker(), &h.markers.GetMarkerItem(0)->Marker());
    EXPECT_EQ(copy.GetMarkerItem(0)->Marker().Number(), 1);
}

TEST(MarkerGateLinkKey, PlotOnlyKeysMatchEveryMarkerOfThePlot)
{
    TMarkerGateLink stored;
    stored.PlotID = 7;
    stored.MarkerNum = 2;
    TMarkerGateLink key;
    key.PlotID = 7;
    key.MarkerNum = 3;
    EXPECT_FALSE(stored.Matches(key));
    // With this flag on the key the marker number is ignored, so 3 matches the stored 2, but the
    // plot must still be equal.
    key.CheckPlotOnly = true;
    EXPECT_TRUE(stored.Matches(key));
    key.PlotID = 8;
    EXPECT_FALSE(stored.Matches(key));
    // The stored flag does not decide, the key's does.
    stored.CheckPlotOnly = true;
    key.PlotID = 7;
    key.CheckPlotOnly = false;
    EXPECT_FALSE(stored.Matches(key));
    auto clone = stored.Clone();
    EXPECT_TRUE(clone->IsSameKind(stored));
    EXPECT_EQ(static_cast<TMarkerGateLink &>(*clone).MarkerNum, 2);
}

TEST(MarkerEditor, CommonValuesValidationAndSetters)
{
    // All three lows are 10, the highs are 100, 40 and 80, and the third marker has the smaller
    // resolution. The expectations below rest on these differences.
    Tmarkerv2 a, b, c;
    for (Tmarkerv2 *m : {&a, &b, &c}) {
        m->resolution = 1024;
        m->low = 10;
        m->high = 100;
    }
    b.high = 40;
    c.resolution = 256;
    c.high = 80;
    TMarkerPropertyEditor ed;
    int notified = 0;
    ed.OnChange = [&](Tmarkerv2 *) { ++notified; };

    // The getters clear this flag when the markers differ, so it is set to true again after each
    // such result. An empty editor returns fixed values and leaves it true.
    bool same = true;
    EXPECT_EQ(ed.GetCommonColor(same), 0x1FFFFFFF);
    EXPECT_EQ(ed.GetCommonLow(same), -1.0);
    EXPECT_TRUE(same);

    ed.BeginUpdate();
    ed.AddMarker(&a);
    ed.AddMarker(&b);
    ed.AddMarker(&c);
    // Adding a marker a second time has no effect: the count stays 3. The four calls lead to a
    // single notification, sent by EndUpdate.
    ed.AddMarker(&a);
    EXPECT_EQ(notified, 0);
    ed.EndUpdate();
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(ed.GetCount(), 3);

    same = true;
    EXPECT_EQ(ed.GetCommonLow(same), 10);
    EXPECT_TRUE(same);
    EXPECT_EQ(ed.GetCommonHigh(same), 100);
    EXPECT_FALSE(same);
    same = true;
    // Of 1024, 1024 and 256 the smallest is returned.
    EXPECT_EQ(ed.GetCommonResolution(same), 256);
    EXPECT_FALSE(same);

    QString msg;
    // 300 would fit a resolution of 1024, but the third marker ends at 255. The message numbers
    // the markers from 1 in the order they were added.
    EXPECT_FALSE(ed.ValidateHigh(300, msg));
    EXPECT_EQ(msg, "Marker 3:High marker bound cannot be greater than 255");
    EXPECT_FALSE(ed.ValidateLow(50, msg));
    EXPECT_EQ(msg, "Marker 2: Low marker bound cannot be greater than high marker bound");

    ed.SetLow(50); // highs 100, 40 and 80: the second keeps its bound
    EXPECT_EQ(a.low, 50);
    EXPECT_EQ(b.low, 10);
    EXPECT_EQ(c.low, 50);
    ed.SetName("X");
    ed.SetWidth(4);
    EXPECT_EQ(b.MarkerName, "X");
    EXPECT_EQ(c.width, 4);
    // The setters above sent no notification, so this call brings the count from 1 to 2. Clearing
    // an empty list sends none.
    ed.ClearMarkers();
    EXPECT_EQ(notified, 2);
    ed.ClearMarkers();
    EXPECT_EQ(notified, 2);
}
