// The tracking list: its stream, names and descriptions, the checks made before a run,
// the values read through the layout and the picture files.

#include "analysis/gates/gate_manager.h"
#include "batch/tracking/batch_track.h"
#include "batch/tracking/batch_track_plot.h"
#include "batch/tracking/batch_track_undo.h"
#include "foundation/batch_skeleton.h"
#include "foundation/text_routines.h"
#include "foundation/validation_messages.h"
#include "platform/error.h"
#include "platform/imaging/jpeg_codec.h"
#include "support/fake_layout.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// A plot whose answers come from public fields, so each test can set up just the plot it needs. It
// is also a QObject because the layout keeps its plots as such.
class FakeTrackPlot : public QObject, public IBatchTrackPlot
{
public:
    TPlotKind kind = pkHistogram;
    // Items count overlays from 0, so with 2 here the highest valid overlayNum is 1, and 2 is
    // reported as "Overlay 3".
    int overlays = 1;
    QList<int32_t> markers;
    QHash<QString, QString> keywords;
    TPlotKind BatchPlotKind() const override { return kind; }
    int BatchOverlayCount() const override { return overlays; }
    // Only overlay 0 has keywords. Any other overlay, and a name that was not inserted, gives an
    // empty string.
    QString BatchOverlayKeyword(int overlay, const QString &keyword) const override
    {
        return overlay == 0 ? keywords.value(keyword) : QString();
    }
    QString BatchOverlayFileName(int) const override { return {}; }
    bool BatchHasMarker(int32_t number) const override { return markers.contains(number); }
    bool BatchShowsGate(int32_t) const override { return false; }
    bool BatchQuadrantsVisible() const override { return false; }
    QString BatchIdentifierText() const override { return QStringLiteral("Histogram 7"); }
    // Records a red area of 40 by 30; the picture test looks for this size and colour in the files
    // it reads back.
    QPicture BatchCurrentPicture() override
    {
        QPicture picture;
        QPainter painter(&picture);
        painter.fillRect(QRect(0, 0, 40, 30), Qt::red);
        // The recording is complete only after end(), so it has to come before the picture is
        // returned.
        painter.end();
        return picture;
    }
};

// The list holds a plain pointer to the layout. It is declared last and so destroyed first, while
// that layout still exists.
class BatchTrack : public ::testing::Test
{
protected:
    FakeLayout layout;
    FakeTrackPlot plot;
    QObject notAPlot;
    TBatchTrackColl list;

    void SetUp() override
    {
        // Three situations come from these entries: 7 is a real plot, 8 exists but is no plot, and
        // any other number, such as 4 or 9, is not found.
        layout.plots.insert(7, &plot);
        layout.plots.insert(8, &notAPlot);
        list.layout = &layout;
    }
};
} // namespace

TEST_F(BatchTrack, EmptyListIsFourZeroBytesAndReadingReplacesTheItems)
{
    // With no items the stream is just the 32-bit count; the layout pointer set by the fixture
    // leaves no trace in it.
    EXPECT_EQ(list.StreamBytes(), QByteArray(4, '\0'));
    // Gives the read something to remove: the count must drop from 1 to 0.
    list.Add<TBatchTrackKeywordItem>();
    list.SetStreamBytes(QByteArray(4, '\0'));
    EXPECT_EQ(list.Count(), 0);
}

// One item of each kind, with values that exercise the different ways of storing: numbers,
// enumeration names, flags, strings and the picture's nested skeleton.
TEST_F(BatchTrack, EveryKindComesBackThroughTheStream)
{
    auto &d1 = list.Add<TBatchTrack1DStatItem>();
    d1.forPlotID = 7;
    d1.overlayNum = 0;
    d1.markerNum = 2;
    d1.stat = s1D_GateForm;
    d1.useInReport = true;
    d1.targetCell = QStringLiteral("C12");
    auto &d2 = list.Add<TBatchTrack2DStatItem>();
    d2.regionQuad = rq_LR;
    d2.stat = s2D_PercOfAll;
    d2.realFName = QStringLiteral("CD4 %");
    auto &key = list.Add<TBatchTrackKeywordItem>();
    key.keyword = QStringLiteral("$CYQL_FILENAME");
    auto &pic = list.Add<TBatchTrackPictureItem>();
    pic.format = pfMetafile;
    pic.saveToFile = false;
    pic.dirFileSkel().outputDir = QStringLiteral("/out");
    pic.dirFileSkel().fileNameSkel = QStringLiteral("p#.emf");

    const QByteArray bytes = list.StreamBytes();
    // The kind of an item is stored as a tag in capitals, enumeration values by their names and
    // the skeleton under dotted names. Renaming an enumeration value would therefore change the
    // stream.
    for (const char *stored : {"1DSTATI", "2DSTATI", "KEYWORD", "PICTURE", "s1D_GateForm", "s2D_PercOfAll", "rq_LR",
                               "pfMetafile", "dirFileSkel.outputDir", "dirFileSkel.fileNameSkel"})
        EXPECT_TRUE(bytes.contains(stored)) << stored;
    // Descriptions are put together on request from the other fields and are not stored.
    EXPECT_FALSE(bytes.contains("description"));

    // No layout is set on this list, so reading must get by without one.
    TBatchTrackColl back;
    back.SetStreamBytes(bytes);
    ASSERT_EQ(back.Count(), 4);
    EXPECT_EQ(back.StreamBytes(), bytes);
    // The cast shows that the tag led to an object of the right class, at the same position as
    // before.
    const auto *b1 = dynamic_cast<TBatchTrack1DStatItem *>(back.Items(0));
    ASSERT_TRUE(b1);
    EXPECT_EQ(b1->markerNum, 2);
    EXPECT_EQ(b1->stat, s1D_GateForm);
    EXPECT_EQ(b1->targetCell, QStringLiteral("C12"));
    const auto *b4 = dynamic_cast<TBatchTrackPictureItem *>(back.Items(3));
    ASSERT_TRUE(b4);
    EXPECT_EQ(b4->dirFileSkel().fileNameSkel, QStringLiteral("p#.emf"));
    EXPECT_EQ(b4->format, pfMetafile);
    EXPECT_FALSE(b4->saveToFile);
    EXPECT_EQ(back.Items(2)->myType, QStringLiteral("Keyword"));
}

TEST_F(BatchTrack, TagsCompareWithoutCaseAndAnUnknownTagKeepsTheItemsBeforeIt)
{
    list.Add<TBatchTrackKeywordItem>().keyword = QStringLiteral("$P1N");
    list.Add<TBatchTrackPictureItem>();
    QByteArray bytes = list.StreamBytes();
    // Both this tag and the later "PICTURX" are as long as the text they replace, so the rest of
    // the stream still lines up and only the tag comparison is tested.
    bytes.replace("KEYWORD", "keyword");
    TBatchTrackColl back;
    back.SetStreamBytes(bytes);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_TRUE(dynamic_cast<TBatchTrackKeywordItem *>(back.Items(0)));

    bytes.replace("PICTURE", "PICTURX");
    try {
        back.SetStreamBytes(bytes);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid type found in batchTrackColl stream: PICTURX"));
    }
    // The list held two items from the previous read. The failed one dropped those, kept the
    // keyword item it had already read and stopped at the bad tag, so a caller that catches the
    // exception finds a partly filled list.
    EXPECT_EQ(back.Count(), 1);
}

TEST_F(BatchTrack, DamagedStreamsRaise)
{
    list.Add<TBatchTrack2DStatItem>();
    const QByteArray bytes = list.StreamBytes();
    TBatchTrackColl back;
    // Cutting three bytes damages the only item, and the half-read item must not stay in the list.
    EXPECT_THROW(back.SetStreamBytes(bytes.left(bytes.size() - 3)), Exception);
    EXPECT_EQ(back.Count(), 0);
    // Read as a little-endian count this is 2147483647 with no items behind it; the next one is
    // -1. Both have to raise.
    EXPECT_THROW(back.SetStreamBytes(QByteArray("\xff\xff\xff\x7f", 4)), Exception);
    EXPECT_THROW(back.SetStreamBytes(QByteArray("\xff\xff\xff\xff", 4)), Exception);
    QByteArray badEnum = bytes;
    badEnum.replace("rq_None", "rq_Nope");
    EXPECT_THROW(back.SetStreamBytes(badEnum), Exception);
}

TEST_F(BatchTrack, NamesAndDescriptions)
{
    auto &d1 = list.Add<TBatchTrack1DStatItem>();
    d1.forPlotID = 7;
    d1.overlayNum = 0;
    // Overlays count from 0 inside and from 1 in text, so 0 reads "Overlay 1". Marker numbers are
    // shown as they are, and -1 means all data.
    d1.markerNum = 2;
    d1.stat = s1d_Median;
    EXPECT_EQ(d1.getName(), QStringLiteral("Plot 7, Overlay 1, Stat:Median"));
    EXPECT_EQ(d1.description(), QStringLiteral("Statistic on marker 2: Median"));
    d1.markerNum = -1;
    EXPECT_EQ(d1.description(), QStringLiteral("Statistic on all data: Median"));
    // A name given by the user replaces the composed one entirely.
    d1.setRealFName(QStringLiteral("median"));
    EXPECT_EQ(d1.getName(), QStringLiteral("median"));
    EXPECT_EQ(d1.getPlotName(), QStringLiteral("Histogram 7"));

    auto &d2 = list.Add<TBatchTrack2DStatItem>();
    // The layout has no plot 4. The name is still built, since it needs only the number, but
    // getPlotName has nothing to ask and returns an empty string.
    d2.forPlotID = 4;
    d2.overlayNum = 1;
    d2.stat = s2D_PercOfAll;
    // Quadrants, halves and regions are worded differently. The last entry reads "region -1"
    // because regionNum is left at its initial value.
    const QList<std::pair<TRegionQuadType, QString>> areas = {
        {rq_None, "all data"},     {rq_UL, "UL quad"},      {rq_LR, "LR quad"},        {rq_Upper, "upper half"},
        {rq_Right, "right half"}, {rq_Region, "region -1"}};
    for (const auto &[kind, area] : areas) {
        d2.regionQuad = kind;
        EXPECT_EQ(d2.description(), QStringLiteral("Statistic on ") + area + QStringLiteral(": % of All Cells"));
    }
    EXPECT_EQ(d2.getName(), QStringLiteral("Plot 4, Overlay 2, Stat:% of All Cells"));
    EXPECT_EQ(d2.getPlotName(), QString());

    auto &key = list.Add<TBatchTrackKeywordItem>();
    key.forPlotID = 7;
    key.overlayNum = 0;
    key.keyword = QStringLiteral("$CYQL_FILENAME");
    EXPECT_EQ(key.getName(), QStringLiteral("Plot 7, Overlay 1, $CYQL_FILENAME"));
    EXPECT_EQ(key.description(), QStringLiteral("Keyword: $CYQL_FILENAME"));
    // An object that exists but is no plot raises here, unlike the plot that cannot be found
    // above.
    key.forPlotID = 8;
    EXPECT_THROW(key.getPlotName(), Exception);

    auto &pic = list.Add<TBatchTrackPictureItem>();
    pic.forPlotID = 7;
    // The name shows the skeleton itself, with its #, not the file of a particular iteration.
    pic.dirFileSkel().fileNameSkel = QStringLiteral("p#.bmp");
    pic.format = pfBitmap;
    EXPECT_EQ(pic.getName(), QStringLiteral("Plot 7, Picture: p#.bmp"));
    EXPECT_EQ(pic.description(), QStringLiteral("Picture (bitmap)"));
}

// A reference is one or two capital letters followed by digits up to the end: "AB12" passes,
// "ABC1" has a letter too many, "a1" is in lower case and "A1B" goes on after the digits.
TEST(BatchTrackCells, CellReferences)
{
    for (const char *good : {"A1", "C12", "AB7", "AB12", "Z9"})
        EXPECT_TRUE(IsCellReference(QString::fromLatin1(good))) << good;
    for (const char *bad : {"", "A", "a1", "ABC1", "1A", "AB", "A1B", "A-1"})
        EXPECT_FALSE(IsCellReference(QString::fromLatin1(bad))) << bad;
}

TEST_F(BatchTrack, ValidityReasons)
{
    tgatemanager gates;
    // The manager holds no gates, so region 5 cannot be found.
    layout.gates = &gates;
    plot.overlays = 2;
    plot.markers = {3};
    // These references are used after further calls of Add, so the list must keep its items at
    // fixed addresses while it grows.
    auto &d1 = list.Add<TBatchTrack1DStatItem>();
    auto &d2 = list.Add<TBatchTrack2DStatItem>();
    auto &key = list.Add<TBatchTrackKeywordItem>();
    auto &pic = list.Add<TBatchTrackPictureItem>();
    struct Case
    {
        const char *name;
        std::function<void()> set;
        TBatchTrackItem *item;
        bool valid;
        QString reason;
    };
    // The rows share the same four items, so each starts by undoing the changes of the one before.
    // regionNum is not put back; the later row with rq_LR passes although it still holds 5.
    const auto reset = [&] {
        // The casts give the braced list a single element type; pointers to four different classes
        // would not compile.
        for (TBatchTrackItem *item : {static_cast<TBatchTrackItem *>(&d1), static_cast<TBatchTrackItem *>(&d2),
                                      static_cast<TBatchTrackItem *>(&key), static_cast<TBatchTrackItem *>(&pic)}) {
            item->forPlotID = 7;
            item->overlayNum = 1;
            item->useInReport = false;
            item->targetCell.clear();
        }
        d1.markerNum = -1;
        d2.regionQuad = rq_None;
        pic.saveToFile = false;
    };
    const QList<Case> cases = {
        {"1D all data", [] {}, &d1, true, {}},
        {"target cell empty", [&] { d1.useInReport = true; }, &d1, false, "Please specify a target cell."},
        {"target cell bad",
         [&] {
             d1.useInReport = true;
             d1.targetCell = QStringLiteral("ABC1");
         },
         &d1, false, "The target cell is invalid."},
        {"bad cell ignored when not in report", [&] { d1.targetCell = QStringLiteral("ABC1"); }, &d1, true, {}},
        {"plot missing", [&] { d1.forPlotID = 9; }, &d1, false, "Plot 9 cannot be found."},
        {"overlay too high", [&] { d1.overlayNum = 2; }, &d1, false, "Overlay 3 is invalid for plot 7"},
        {"marker present", [&] { d1.markerNum = 3; }, &d1, true, {}},
        {"marker missing", [&] { d1.markerNum = 4; }, &d1, false, "Marker 4 in invalid for plot 7"},
        {"region naming no gate",
         [&] {
             d2.regionQuad = rq_Region;
             d2.regionNum = 5;
         },
         &d2, false, "Region 5 is invalid."},
        {"2D quadrant", [&] { d2.regionQuad = rq_LR; }, &d2, true, {}},
        {"keyword on a gone plot gives no reason", [&] { key.forPlotID = 9; }, &key, false, {}},
        {"keyword on something not a plot", [&] { key.forPlotID = 8; }, &key, false, {}},
        {"picture on something not a plot", [&] { pic.forPlotID = 8; }, &pic, false, "Plot 8 is not valid."},
        {"picture without folder", [&] { pic.saveToFile = true; }, &pic, false, "Please specify an output directory."},
    };
    for (const Case &c : cases) {
        reset();
        c.set();
        QString reason;
        EXPECT_EQ(c.item->isValid(reason), c.valid) << c.name;
        // The reason is compared for valid rows too, where it must stay empty. A keyword item can
        // be invalid with no reason given, so callers have to go by the return value and not by
        // the text.
        EXPECT_EQ(reason, c.reason) << c.name;
    }

    // Two items now point at plot 9 and the other two are valid, so exactly two messages are
    // expected, in list order.
    reset();
    d1.forPlotID = 9;
    pic.forPlotID = 9;
    TMsgClassList messages;
    for (int i = 0; i < list.Count(); ++i)
        list.Items(i)->addValidationMessages(messages);
    ASSERT_EQ(messages.Count(), 2);
    // The source is the item's composed name; nothing follows "Stat:" because no statistic was
    // chosen for this item.
    EXPECT_EQ(messages.GetItem(0)->source, QStringLiteral("Plot 9, Overlay 2, Stat:"));
    EXPECT_EQ(messages.GetItem(0)->kind, TMsgClass::Error);
    EXPECT_EQ(messages.GetItem(1)->source, QString()); // a picture reports its own name only
    // The gate manager is local to this test and is destroyed before the fixture's layout, which
    // must not keep a pointer to it.
    layout.gates = nullptr;
}

TEST_F(BatchTrack, AtMost255StatisticItems)
{
    for (int i = 0; i < 255; ++i)
        list.Add<TBatchTrackKeywordItem>();
    // Pictures do not count towards the limit: 255 keyword items and 10 pictures still pass, and
    // the statistic added next is the 256th that counts.
    for (int i = 0; i < 10; ++i)
        list.Add<TBatchTrackPictureItem>();
    QString message;
    EXPECT_TRUE(list.CheckStatItemCount(message));
    list.Add<TBatchTrack2DStatItem>();
    EXPECT_FALSE(list.CheckStatItemCount(message));
    EXPECT_EQ(message, QStringLiteral("There are too many statistical batch tracking items defined.  The maximum is 255. "
                                      "If you choose to continue, the list will be truncated."));
    TMsgClassList messages;
    list.AddValidationMessages(messages);
    // Just the list's own message is expected here; the 266 items add none of their own.
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.GetItem(0)->source, QStringLiteral("Batch Track List"));
    EXPECT_EQ(list.Count(), 266); // nothing is cut
}

TEST_F(BatchTrack, CopiesShareNoItemsAndUndoGivesTheListBack)
{
    list.Add<TBatchTrack1DStatItem>().forPlotID = 1;
    list.Add<TBatchTrackKeywordItem>().forPlotID = 2;
    const QByteArray before = list.StreamBytes();
    // The copy is taken at this point, so the undo object has to exist before the list is changed.
    TUndoBatchTrackCollChange undo(list);
    EXPECT_EQ(undo.Caption, QStringLiteral("Batch tracking list change"));
    TBatchTrackItem *first = list.Items(0);
    list.Exchange(0, 1);
    // Exchange moves the contents, not the objects: plot 1 is now at position 1, but in an object
    // other than the one held in first. A pointer fetched before the call no longer follows its
    // item.
    EXPECT_NE(list.Items(1), first);
    EXPECT_EQ(list.Items(1)->forPlotID, 1);
    list.Delete(0);
    list.Add<TBatchTrackPictureItem>();
    undo.Undo();
    EXPECT_EQ(list.StreamBytes(), before);
    // The layout is not in the stream, so equal bytes say nothing about it and the pointer is
    // checked separately.
    EXPECT_EQ(list.layout, static_cast<IBaseLayout *>(&layout));

    TBatchTrackColl copy;
    copy.Assign(list);
    EXPECT_NE(copy.Items(0), list.Items(0));
    // After the undo, position 0 holds a statistic and position 1 a keyword, so both directions
    // mix two classes and must raise. The message names the class being assigned to.
    EXPECT_THROW(list.Items(0)->Assign(*list.Items(1)), Exception);
    try {
        list.Items(1)->Assign(*list.Items(0));
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("invalid assign to TBatchTrackKeywordItem"));
    }
}

TEST_F(BatchTrack, KeywordValueComesFromTheOverlaysFile)
{
    plot.keywords.insert(QStringLiteral("$CYQL_FILENAME"), QStringLiteral("a.fcs"));
    auto &key = list.Add<TBatchTrackKeywordItem>();
    key.forPlotID = 7;
    key.overlayNum = 0;
    key.keyword = QStringLiteral("$CYQL_FILENAME");
    // A keyword is always text, so getValue hands out a string variant and not a number.
    EXPECT_FALSE(key.isNumeric());
    EXPECT_EQ(key.getValueStr(), QStringLiteral("a.fcs"));
    EXPECT_EQ(key.getValue(), QVariant(QStringLiteral("a.fcs")));
}

TEST_F(BatchTrack, PictureFilesAreNumberedAndReadable)
{
    QTemporaryDir dir;
    auto &pic = list.Add<TBatchTrackPictureItem>();
    pic.forPlotID = 7;
    pic.dirFileSkel().outputDir = dir.path() + QStringLiteral("/");
    pic.dirFileSkel().fileNameSkel = QStringLiteral("p#.bmp");
    pic.format = pfBitmap;
    // The # is replaced by the iteration number, so "p#.bmp" with 3 gives "p3.bmp".
    EXPECT_EQ(pic.FileNameOf(3), dir.path() + QStringLiteral("/p3.bmp")); // no second separator
    pic.performIteration(3);
    QImage bitmap(dir.path() + QStringLiteral("/p3.bmp"), "BMP");
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(bitmap.size(), QSize(40, 30));
    EXPECT_EQ(bitmap.pixelColor(5, 5), QColor(Qt::red));

    pic.format = pfJPG;
    pic.dirFileSkel().fileNameSkel = QStringLiteral("p#.jpg");
    // The whole number goes in place of the single #, giving "p12.jpg".
    pic.performIteration(12);
    QFile jpeg(dir.path() + QStringLiteral("/p12.jpg"));
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    // Only the size is compared, since JPEG is lossy and the red need not come back exactly.
    EXPECT_EQ(DecodeJpeg(jpeg.readAll()).size(), QSize(40, 30));

    pic.format = pfMetafile;
    pic.dirFileSkel().fileNameSkel = QStringLiteral("p#.emf");
    pic.performIteration(1);
    QFile emf(dir.path() + QStringLiteral("/p1.emf"));
    ASSERT_TRUE(emf.open(QIODevice::ReadOnly));
    EXPECT_EQ(emf.read(4), QByteArray("\x01\0\0\0", 4)); // EMR_HEADER

    // A ".wmf" name, in any case, gives the placeable form of the older metafile.
    pic.dirFileSkel().fileNameSkel = QStringLiteral("p#.WMF");
    // The format is still pfMetafile, so the extension alone selects the older form.
    pic.performIteration(4);
    QFile wmf(dir.path() + QStringLiteral("/p4.WMF"));
    ASSERT_TRUE(wmf.open(QIODevice::ReadOnly));
    EXPECT_EQ(wmf.read(4), QByteArray("\xD7\xCD\xC6\x9A", 4));

    // The name is checked after the number has been filled in, which is why the message shows
    // "p2?.jpg" and not the skeleton.
    pic.dirFileSkel().fileNameSkel = QStringLiteral("p#?.jpg");
    try {
        pic.performIteration(2);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("performIteration: ") + dir.path() + QStringLiteral("/p2?.jpg is not a valid filename."));
    }
    pic.saveToFile = false;
    // The skeleton is still the bad one, so returning quietly shows that saveToFile is looked at
    // before the file name is checked.
    pic.performIteration(2); // nothing to do
}
