/*
 * Checks gates from three sides: which events they let in, what their 256 by 256 raster holds, and
 * how they are described and streamed. MakeGate yields a gate whose raster is already built, and
 * Contains puts a hand-made event cell to the membership rule with one shared log table. The
 * stream tests compare exact bytes, or feed the readers bytes put together by BitStore and
 * RasterStream, so that older layouts and damaged sizes are covered as well as round trips.
 */
#include "analysis/gates/gate.h"
#include "analysis/gates/marker_gate_link.h"
#include "analysis/gates/quad_gate_link.h"
#include "foundation/log_table.h"
#include "gate_test_support.h"
#include "platform/streaming/raw_io.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

namespace
{

// BuildGateBits comes last because the raster depends on the size, kind and points set before it.
// Parameter numbers count from 1. A marker has one axis, so its y parameter is forced to 0
// whatever the caller passes.
Tgate MakeGate(tgatetype kind, t1Dtpointarr points, int px = 1, int py = 2)
{
    Tgate g;
    g.Setbitsize(256);
    g.gatetype = kind;
    g.Points = std::move(points);
    g.propparmx = px;
    g.propparmy = kind == gt_marker ? 0 : py;
    g.BuildGateBits();
    return g;
}

// The table is built on the first call and then shared by all tests in the program.
const tlogtablelookup &Log()
{
    static const tlogtablelookup table;
    return table;
}

bool Contains(const Tgate &g, const tCell &c) { return GateContainsEvent(g, c, Log()); }

} // namespace

TEST(GateMembership, RectangleMarkerAndMissingParameters)
{
    // The right and bottom edges are exclusive: with corners (10,10) and (20,20), 10 and 19 are
    // inside on both axes and 20 is outside on either.
    const Tgate rect = MakeGate(gt_rectangle, {{10, 10}, {20, 20}});
    EXPECT_TRUE(Contains(rect, MakeCell({10, 10})));
    EXPECT_TRUE(Contains(rect, MakeCell({19, 19})));
    EXPECT_FALSE(Contains(rect, MakeCell({20, 15})));
    EXPECT_FALSE(Contains(rect, MakeCell({15, 20})));

    // A marker keeps its low and high bound in the x and y of a single point. Unlike the far edges
    // of the rectangle, both bounds are inclusive: 40 and 180 pass, 39 and 181 do not.
    const Tgate marker = MakeGate(gt_marker, {{40, 180}});
    for (auto [v, in] : {std::pair{40, true}, {180, true}, {39, false}, {181, false}})
        EXPECT_EQ(Contains(marker, MakeCell({v})), in) << v;

    // The gate's y parameter is 3, the file has 2: the event passes.
    const Tgate onMissing = MakeGate(gt_rectangle, {{0, 0}, {1, 1}}, 1, 3);
    // The values 200,200 lie far outside the tiny rectangle, so only the missing parameter can
    // explain the pass.
    EXPECT_TRUE(Contains(onMissing, MakeCell({200, 200})));
    // A damaged marker without its point passes nothing.
    Tgate empty = MakeGate(gt_marker, {});
    EXPECT_FALSE(Contains(empty, MakeCell({40})));
}

TEST(GateMembership, EllipseAndPolygonRasters)
{
    // The ellipse fills the box from (100,100) to (200,160), with its centre at (150,130). The
    // point (101,101) is in the box but outside the curve, and x = 200 is the excluded right edge.
    const Tgate ellipse = MakeGate(gt_ellipse, {{100, 100}, {200, 160}});
    EXPECT_TRUE(Contains(ellipse, MakeCell({150, 130})));
    EXPECT_FALSE(Contains(ellipse, MakeCell({101, 101})));
    EXPECT_FALSE(Contains(ellipse, MakeCell({200, 130})));
    const Tgate triangle = MakeGate(gt_polygon, {{0, 0}, {100, 0}, {0, 100}});
    // The slanted side is the line x + y = 100: the sum 20 is inside, the sum 120 outside.
    EXPECT_TRUE(Contains(triangle, MakeCell({10, 10})));
    EXPECT_FALSE(Contains(triangle, MakeCell({60, 60})));
    const Tgate freeform = MakeGate(gt_freeform, {{0, 0}, {100, 0}, {0, 100}});
    EXPECT_TRUE(freeform.GateBits().Bits().Words() == triangle.GateBits().Bits().Words());
    // Kinds without geometry keep what the raster holds.
    Tgate quadrant = MakeGate(gt_quadrant, {});
    // The bit is set before the rebuild on purpose: a BuildGateBits that cleared the raster for
    // this kind would lose it.
    quadrant.GateBits().SetBit(5, 6, 1);
    quadrant.BuildGateBits();
    EXPECT_TRUE(quadrant.PointInGate(5, 6));
    // With a side of 256 the last column is 255, so x = 256 counts as outside.
    EXPECT_FALSE(quadrant.PointInGate(256, 6));
}

// Linear data on a log axis go through the fixed four-decade byte table whatever the range.
TEST(GateMembership, LogRebinningOfLinearData)
{
    // The expected 16-bit value is the input shifted by 16 minus its range bits: 1023 of 10 bits
    // becomes 1023 * 64 = 65472, and 200000 of 18 bits becomes 200000 / 4 = 50000. Values of 16
    // bits stay as they are.
    struct Case
    {
        int rangeBits;
        int value;
        int at16;
    } cases[] = {{10, 1023, 65472}, {16, 40000, 40000}, {18, 200000, 50000}, {8, 255, 65280}, {16, 3, 3}};
    for (const Case &c : cases) {
        const int channel = Log().Lookup(c.at16, 8);
        EXPECT_EQ(ValueAt16Bits(c.value, c.rangeBits), c.at16);
        // Low and high are the same channel, so the marker passes only if the re-binned value hits
        // exactly that channel.
        Tgate marker = MakeGate(gt_marker, {{channel, channel}});
        marker.pxislog = true;
        tCell cell = MakeCell({0});
        cell.range[0] = c.rangeBits;
        cell.value[0] = c.value;
        // The byte is chosen to differ from the channel in each case. It therefore misses the
        // marker, which makes the first expectation fail if the byte were used and the second one
        // hold once the scale is logarithmic.
        cell.gateValue[0] = uint8_t(channel == 0 ? 1 : 0); // the byte value must not be used
        EXPECT_TRUE(Contains(marker, cell)) << c.value;
        // A parameter already on a log scale is gated on its byte value.
        cell.scale[0] = scl_log4;
        EXPECT_FALSE(Contains(marker, cell)) << c.value;
    }
    EXPECT_EQ(Log().Lookup(65535, 8), 255);
}

TEST(GateRaster, SetRectangleBitsClampsAndIncludesBothCorners)
{
    TBaseGate g;
    g.Setbitsize(256);
    // The left edge 300 is clamped to 255 and the top -5 to 0. The points keep the order in which
    // the corners were given, so the first x is larger than the second, yet the raster must still
    // be filled between them.
    g.SetRectangleBits(TRect::FromLTRB(300, -5, 10, 20));
    ASSERT_EQ(g.Points.size(), 2);
    EXPECT_EQ(g.Points[0], (TPoint{255, 0}));
    EXPECT_EQ(g.Points[1], (TPoint{10, 20}));
    int set = 0;
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y)
            set += g.PointInGate(x, y);
    // Both corners count: columns 10 to 255 are 246, rows 0 to 20 are 21.
    EXPECT_EQ(set, 246 * 21);
    EXPECT_TRUE(g.PointInGate(10, 20));
    EXPECT_TRUE(g.PointInGate(255, 0));
    EXPECT_FALSE(g.PointInGate(9, 0));
}

TEST(GateRaster, BitRangeChecksReportAndChangeNothing)
{
    RecordingNotifier rec;
    Tgatebits bits;
    bits.SetgateSize(256);
    // A read outside the raster reports a message and returns 0 instead of throwing.
    EXPECT_EQ(bits.GetBit(256, 0), 0);
    EXPECT_EQ(bits.GetBit(-1, 0), 0);
    EXPECT_EQ(bits.GetBit(0, 300), 0);
    bits.SetBit(0, 256, 1);
    bits.SetBit(256, 0, 1);
    // The texts are compared in call order and character for character. Those of GetBit carry the
    // bad coordinate, those of SetBit do not.
    EXPECT_EQ(rec.Texts(), (QStringList{"invalid xpos (256) passed to readbit (tgatebits.getbit)",
                                        "invalid xpos (-1) passed to readbit (tgatebits.getbit)",
                                        "invalid ypos(300) passed to readbit (tgatebits.getbit)",
                                        "invalid ypos passed to putbit (tgatebits.setbit)",
                                        "invalid xpos passed to putbit (tgatebits.setbit)"}));
    // A side above 256 is an exception, not just a message as for a bad coordinate.
    EXPECT_THROW(bits.SetgateSize(257), Exception);
}

TEST(GateDescription, Strings)
{
    Tgate rect = MakeGate(gt_rectangle, {{10, 20}, {100, 200}}, 3, 4);
    // The descriptions are compared exactly, including spacing and spelling, so any change to the
    // wording shows up here.
    EXPECT_EQ(rect.GetDescription(), "3 vs. 4 - Rectange - 10,20,100,200");
    Tgate marker = MakeGate(gt_marker, {{40, 180}}, 2);
    // For a marker only the x parameter is named, and its one point reads as low and high bound.
    EXPECT_EQ(marker.GetDescription(), "2 - Marker -40,180");
    t1Dtpointarr pts(17, TPoint{1, 1});
    Tgate poly = MakeGate(gt_polygon, pts, 3, 4);
    // Polygons and freeforms give the number of points, where rectangles and ellipses list the
    // coordinates.
    EXPECT_EQ(poly.GetDescription(), "3 vs. 4 - Polygon - 17 points ");
    Tgate ellipse = MakeGate(gt_ellipse, {{1, 2}, {3, 4}}, 5, 6);
    EXPECT_EQ(ellipse.GetDescription(), "5 vs. 6 - Ellipse - 1,2,3,4");
    Tgate freeform = MakeGate(gt_freeform, {{1, 2}, {3, 4}, {5, 6}}, 5, 6);
    EXPECT_EQ(freeform.GetDescription(), "5 vs. 6 - Freeform - 3 points ");
    Tgate nothing;
    nothing.propparmx = 7;
    // This is the parameter number 7 followed directly by "0 points ", not seventy points: a gate
    // without a kind gets no separator and no kind name.
    EXPECT_EQ(nothing.GetDescription(), "70 points ");
}

// The raster's binary extra: raw Int32 3, then the bit store (Int32 2, Int32 65536, one byte per bit).
TEST(GateRasterStream, VersionThreeIsTwelvePlus65536BytesInBitOrder)
{
    Tgatebits bits;
    bits.SetgateSize(256);
    bits.SetBit(1, 2, 1); // bit 258
    const QByteArray stream = ComponentStreamBytes(bits);
    TReader r(stream);
    // The reader has no random access here: signature, class name, the empty component name and
    // the properties must be taken in the order they were written.
    r.ReadSignature();
    EXPECT_EQ(r.ReadName(), "Tgatebits");
    EXPECT_EQ(r.ReadShortString(), "");
    EXPECT_EQ(r.ReadPropName(), "gateSize");
    EXPECT_EQ(r.ReadInteger(), 256);
    EXPECT_EQ(r.ReadPropName(), "gateBits");
    const QByteArray blob = r.ReadBinary();
    ASSERT_EQ(blob.size(), 12 + 65536);
    QByteArray expected;
    for (qint32 v : {3, 2, 65536})
        expected.append(reinterpret_cast<const char *>(&v), 4);
    expected.append(QByteArray(65536, '\0'));
    // The first coordinate selects the block of 256 bytes: 1 * 256 + 2 = 258, counted after the 12
    // bytes of the three integers.
    expected[12 + 258] = 1;
    EXPECT_EQ(blob, expected);

    Tgatebits back;
    ReadComponentBytesInto(back, stream);
    EXPECT_EQ(back.GetBit(1, 2), 1);
    EXPECT_EQ(back.Bits().Size(), 65536);
}

namespace
{

// Returns one bit store as bytes: the Int32 2, the number of bits, then a byte per bit. Values are
// written unchanged, so a caller can store a byte other than 0 or 1.
QByteArray BitStore(const std::vector<uint8_t> &bits)
{
    QByteArray b;
    QBuffer dev(&b);
    dev.open(QIODevice::WriteOnly);
    WriteRawInt32(dev, 2);
    WriteRawInt32(dev, qint32(bits.size()));
    for (uint8_t v : bits)
        WriteRawUInt8(dev, v);
    return b;
}

// Wraps a raster blob as a complete component. The gateSize property is independent of any side
// stated inside the blob, so a test can damage one and leave the other alone. The two end markers
// close the property list and then the empty list of children.
QByteArray RasterStream(const QByteArray &blob, int gateSize = 256)
{
    QByteArray out;
    TWriter w(out);
    w.WriteSignature();
    w.WriteName("Tgatebits");
    w.WriteShortString("");
    w.WriteIntegerProperty("gateSize", gateSize);
    w.WriteBinaryProperty("gateBits", blob);
    w.WriteEndMarker();
    w.WriteEndMarker();
    return out;
}

void ReadRaster(Tgatebits &bits, QByteArray bytes)
{
    ReadComponentBytesInto(bits, bytes);
}

} // namespace

TEST(GateRasterStream, VersionTwoIsReadRowByRow)
{
    // A version 2 blob starts with the version and the side, followed by one bit store per row.
    // The inner scope ends the buffer's hold on the array before rows are appended to it directly.
    QByteArray blob;
    {
        QBuffer dev(&blob);
        dev.open(QIODevice::WriteOnly);
        WriteRawInt32(dev, 2);
        WriteRawInt32(dev, 256);
    }
    for (int r = 0; r < 256; ++r) {
        std::vector<uint8_t> row(256, 0);
        if (r == 3)
            row[7] = 1;
        if (r == 255)
            row[255] = 9; // any non-zero byte is a set bit
        blob += BitStore(row);
    }
    Tgatebits bits;
    ReadRaster(bits, RasterStream(blob));
    EXPECT_EQ(bits.gateSize(), 256);
    // The row number is the first coordinate: entry 7 of row 3 is bit (3,7). The check of (7,3)
    // below catches a swap of the two.
    EXPECT_EQ(bits.GetBit(3, 7), 1);
    EXPECT_EQ(bits.GetBit(255, 255), 1);
    EXPECT_EQ(bits.GetBit(7, 3), 0);

    // A row shorter than the side raises the bit store's error.
    QByteArray shortBlob;
    {
        QBuffer dev(&shortBlob);
        dev.open(QIODevice::WriteOnly);
        WriteRawInt32(dev, 2);
        WriteRawInt32(dev, 2);
    }
    // The side is 2, but the second row has only one bit.
    shortBlob += BitStore({1, 0}) + BitStore({1});
    Tgatebits broken;
    try {
        ReadRaster(broken, RasterStream(shortBlob));
        FAIL() << "a short row must raise";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Error in TbitsStream");
    }
}

TEST(GateRasterStream, DamagedSizesAreRefused)
{
    Tgatebits bits;
    // Here the property carries the bad size, while the blob is just an empty bit store.
    EXPECT_THROW(ReadRaster(bits, RasterStream(BitStore({}), 100000)), Exception);
    QByteArray huge;
    {
        QBuffer dev(&huge);
        dev.open(QIODevice::WriteOnly);
        WriteRawInt32(dev, 2);
        // The side 1 << 20 is 1048576, and the blob ends right after this header, with no rows to
        // read.
        WriteRawInt32(dev, 1 << 20);
    }
    EXPECT_THROW(ReadRaster(bits, RasterStream(huge)), Exception);
}

TEST(GateStream, RoundTripKeepsEverythingButLegacyRead)
{
    Tgate g = MakeGate(gt_polygon, {{10, 10}, {200, 30}, {90, 220}}, 3, 5);
    g.name = QStringLiteral("Lymphozyten \u00b5");
    // 300 does not fit in a byte, and the name above has a character outside ASCII, so a narrowing
    // of either would show in the comparison.
    g.number = 300;
    g.gatecolor = 0x123456;
    g.pxislog = true;
    g.Tag = 7;
    TMarkerGateLink key;
    key.PlotID = 12;
    key.MarkerNum = 4;
    g.Link.LinkDesc = QStringLiteral("Plot 1: marker #4");
    g.Link.SetLinkData(&key);
    // Set on the source only: the flag is not part of the stream, so the gate read back keeps
    // false.
    g.LegacyRead = true;

    Tgate back;
    LoadStreamBytes(back, SavedStreamBytes(g));
    EXPECT_EQ(back.name, g.name);
    EXPECT_EQ(back.number, 300);
    EXPECT_EQ(back.gatecolor, 0x123456);
    EXPECT_EQ(back.propparmx, 3);
    EXPECT_EQ(back.propparmy, 5);
    EXPECT_TRUE(back.pxislog);
    EXPECT_FALSE(back.pyislog);
    EXPECT_EQ(back.Tag, 7);
    EXPECT_EQ(back.gatetype, gt_polygon);
    EXPECT_EQ(back.Points, g.Points);
    EXPECT_EQ(back.bitsize(), 256);
    EXPECT_EQ(back.GateBits().Bits().Words(), g.GateBits().Bits().Words());
    EXPECT_EQ(back.Link.LinkDesc, g.Link.LinkDesc);
    ASSERT_TRUE(back.IsLinked());
    EXPECT_TRUE(back.IsLinkedTo(key));
    EXPECT_FALSE(back.LegacyRead);
    // Saving the copy again must give the same bytes, which also covers streamed values not
    // compared one by one above.
    EXPECT_EQ(SavedStreamBytes(back), SavedStreamBytes(g));
}

// "strpts" is a name with no value; the properties after it must still be read.
TEST(GateStream, StrptsHasNoValueAndIsSkippedOutsideLegacyMode)
{
    Tgate g = MakeGate(gt_rectangle, {{1, 2}, {3, 4}});
    tQuadGateLink key;
    key.PlotID = 9;
    key.QuadType = qp_lr;
    g.Link.SetLinkData(&key);
    const QByteArray bytes = SavedStreamBytes(g);
    // A name is stored as its length byte, 6, and its letters, 7 bytes in all.
    const QByteArray marker = QByteArray("\x06strpts", 7);
    const qsizetype at = bytes.indexOf(marker);
    ASSERT_GE(at, 0);
    // The frame of the extra holds nothing: an empty list right after the name.
    EXPECT_EQ(bytes.mid(at + 7, 2), QByteArray("\x01\x00", 2));
    Tgate back;
    LoadStreamBytes(back, bytes);
    ASSERT_TRUE(back.IsLinked());
    // The cast relies on the key stored above being a tQuadGateLink. The ASSERT ends the test
    // first if no link came back.
    EXPECT_EQ(static_cast<const tQuadGateLink *>(back.Link.LinkData())->QuadType, qp_lr);
}


TEST(GateStream, LegacyModeReadsKindAndPointText)
{
    V1GateWriter v1;
    v1.pointText = QStringLiteral("10,20,30,40,50,60,7");
    v1.legacyKind = QStringLiteral("gtRectangle");
    const QByteArray bytes = ComponentStreamBytes(v1);

    Tgate legacy;
    // The flag has to be set before reading, as it decides how the same bytes are taken.
    legacy.LegacyRead = true;
    ReadComponentBytesInto(legacy, bytes);
    EXPECT_EQ(legacy.gatetype, gt_rectangle);
    EXPECT_EQ(legacy.Points, (t1Dtpointarr{{10, 20}, {30, 40}, {50, 60}})); // "7" has no comma
    EXPECT_EQ(legacy.name, "old name");

    // Without the flag the old kind and the point text are passed over, and the gate keeps its
    // defaults.
    Tgate modern;
    ReadComponentBytesInto(modern, bytes);
    EXPECT_EQ(modern.gatetype, gt_nothing);
    EXPECT_TRUE(modern.Points.isEmpty());

    // A deleted gate of the old format is not an error on reading; it gets a kind of its own.
    v1.legacyKind = QStringLiteral("gtdeleted");
    Tgate deleted;
    deleted.LegacyRead = true;
    ReadComponentBytesInto(deleted, ComponentStreamBytes(v1));
    EXPECT_EQ(deleted.gatetype, gt_invalidFromV1);
}
