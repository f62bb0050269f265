// Layout files (".cqy"): what is written, checked with outside readers and byte for byte;
// layouts saved and opened again; damaged files; failed saves and the close query.

#include "analysis/compensation/compensation.h"
#include "analysis/compensation/compensation_manager.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/parammath/math_manager.h"
#include "batch/settings/batch_process_item.h"
#include "batch/settings/ppt_convert_settings.h"
#include "batch/tracking/batch_track.h"
#include "foundation/batch_skeleton.h"
#include "document/layout_file.h"
#include "foundation/internal_ids.h"
#include "foundation/options/option_stream.h"
#include "foundation/options/printer_options.h"
#include "foundation/options/save_layout_options.h"
#include "foundation/param_label_sets.h"
#include "layout_document_fixture.h"
#include "platform/storage/compound_document.h"
#include "platform/storage/zip_archive.h"
#include "platform/streaming/raw_io.h"
#include "support/file_size_limit.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace
{
// Gives the integers as WriteRawInt32 lays them down, four bytes each, so Int32s({2, 3}) is eight
// bytes. Tests use it both for expected bytes and for streams they plant in a file. Because the
// byte order comes from WriteRawInt32, a match against this helper says nothing about the order
// itself.
QByteArray Int32s(std::initializer_list<qint32> values)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    for (qint32 v : values)
        WriteRawInt32(buffer, v);
    return bytes;
}

// Gives an empty array both for an empty file and for one that cannot be opened. Two results can
// therefore be equal because neither file was there, so a before-and-after comparison needs a file
// known to exist at the start.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the content of an existing file, since WriteOnly truncates it. The ASSERT leaves only
// this helper: the calling test is marked as failed but runs on. The data reaches the disk when
// the QFile goes out of scope at the end.
void WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Runs a program and gives its standard output; fails the test when it does not succeed.
QString RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished also gives false when the program never started, so a tool that is not
    // installed shows up here, as does one that runs longer than 60 seconds. Both checks are
    // EXPECTs, so whatever output there is still goes back to the caller.
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString Python()
{
    // Debian's own interpreter first: that is where python3-olefile installs.
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    // The fallback searches PATH. When that finds nothing either, the name is empty and the checks
    // in RunTool fail, so the test is not skipped.
    return python.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : python;
}

// Rebuilds a layout archive with its compound document changed by edit.
void EditDocument(const QString &path, const std::function<void(Storage &root)> &edit)
{
    QByteArray summary, pictures, document;
    {
        // The reading archive lives in its own block so that it is gone before the same path is
        // opened again for writing below. The three entries are held in memory in between.
        ZipArchive in(path);
        document = in.Read(QStringLiteral("FCSLayout.tmp"));
        summary = in.Read(QStringLiteral("LayoutSummary.tmp"));
        pictures = in.Read(QStringLiteral("SlideImages.tmp"));
    }
    // Only the compound document passes through edit. The summary and the pictures go back as they
    // were read, so after an edit the summary may no longer agree with the document. Tests that
    // use this helper look at what opening makes of the document, not at the summary.
    CompoundDocument doc = CompoundDocument::FromBytes(document);
    edit(doc.Root());
    // CreateNew starts the archive at this path afresh, so just the entries added below are in it
    // afterwards. They go in under the same names and in the same order as a saved layout has
    // them.
    ZipArchive out(path, ZipArchive::Mode::CreateNew);
    out.Add(QStringLiteral("FCSLayout.tmp"), doc.ToBytes());
    out.Add(QStringLiteral("LayoutSummary.tmp"), summary);
    out.Add(QStringLiteral("SlideImages.tmp"), pictures);
    out.Close();
}

// The fixture supplies the document under test, its class factory, options, prompts, the recording
// notifier and a folder for the test. The helpers here cover the usual course of a test: fill doc,
// save it with SaveCopy, perhaps change the file with EditDocument, then open it in a second
// document from NewDocument and compare the two.
class LayoutFileTest : public LayoutDocumentFixture
{
protected:
    // Only builds the name and creates nothing, so tests also use it for files that must not
    // exist.
    QString PathOf(const QString &name) const { return QDir(folder.path()).filePath(name); }

    // Saves the document as a copy under that name in the test's folder.
    QString SaveCopy(const QString &name, tsaveitems items = {}, TFcsStreamType mode = fst_NoFiles)
    {
        // Starts from the document's own options and replaces two of them. Anything else, such as
        // savelayoutrelative, keeps the value the document has.
        tSaveLayoutOptions save;
        save.Assign(doc->SaveOptions());
        save.SaveItems = items;
        save.FcsStreamType = mode;
        QString path = PathOf(name);
        // The last argument marks the save as a copy, so the document keeps its name, its modified
        // state and its autosave file. A failed save is reported with the notifier's texts, and
        // the path is returned all the same.
        EXPECT_TRUE(doc->saveLayoutFile(path, &save, QString(), true)) << notifier.Texts().join('\n').toStdString();
        return path;
    }

    // A document to open layouts into, with the same classes and prompts.
    std::unique_ptr<tnewchild> NewDocument()
    {
        // What this document reports while opening also arrives in the fixture's notifier. Tests
        // that count messages therefore clear the list just before they open a layout.
        auto other = std::make_unique<tnewchild>(&factory);
        other->SetUserOptions(&options);
        other->SetPrompts(&prompts);
        return other;
    }

    // Four pages whose InternalIDs are not in page order: the last one made was inserted
    // between others.
    void PagesOutOfIdOrder()
    {
        // The fixture's document already has one page, so three additions make four. The third is
        // made while page 1 is current and lands before the end, giving an order such as 1, 4, 2,
        // 3.
        doc->addnewslide(nullptr, nullptr, true);
        doc->addnewslide(nullptr, nullptr, true);
        doc->GoToPage(1);
        doc->addnewslide(nullptr, nullptr, true);
        QList<int32_t> ids = PageIds(*doc);
        ASSERT_EQ(ids.size(), 4);
        QList<int32_t> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        // Guards the tests that use this helper. If the identifiers happened to rise with the
        // pages, a reader that sorted them would give the same result as one that kept the saved
        // order, and those tests would prove nothing.
        ASSERT_NE(ids, sorted);
    }
    // Lists the identifiers in page order, first page first. The master page is not part of the
    // list, as it is not reached through getslide but through GetMasterSlide.
    QList<int32_t> PageIds(tnewchild &d)
    {
        QList<int32_t> ids;
        for (int i = 0; i < d.Slides().GetSlideCount(); ++i)
            ids.append(d.Slides().getslide(i)->GetInternalID());
        return ids;
    }
};

// ---- what is written --------------------------------------------------------------------------

TEST_F(LayoutFileTest, ArchiveAndDocumentReadWithOutsideTools)
{
    doc->addnewslide(nullptr, nullptr, true);
    // GoToPage counts from 1 and Page() from 0, so the objects added next belong to Page(1). The
    // assertion on plotContainer further down confirms this before its identifier is used in a
    // path.
    doc->GoToPage(2);
    Add(std::make_unique<FakeTextBox>(), TRect::FromLTRB(10, 10, 110, 60));
    TOnSlideContainer &plotContainer = Add(std::make_unique<Fake1DPlot>(), TRect::FromLTRB(10, 80, 210, 280));
    // A text box on a plot is no text box of the page.
    Add(std::make_unique<FakePageObject>(ct_Plot1DFcsRichCoreForm), TRect::FromLTRB(220, 80, 300, 120));
    // This box sits on the master page and is counted too. Together with the one on page 2 it
    // gives the NumOfTextBoxes=2 expected below.
    Add(std::make_unique<FakeTextBox>(), TRect::FromLTRB(10, 10, 60, 30), &Master());
    // One gate, saved with si_Regions, is what turns HasRegions to 1 and gives the GateManager
    // storage its place in the document.
    doc->GetGateManager()->CreateRectangleGate(1, 1, 2, false, false, TRect::FromLTRB(1, 1, 50, 50), nullptr);
    const QString path = SaveCopy(QStringLiteral("outside.cqy"), {si_Regions});

    // The option -Z1 prints one entry name per line in the order of the archive, so this pins the
    // order of the entries as well as their names.
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), path}),
              QStringLiteral("FCSLayout.tmp\nLayoutSummary.tmp\nSlideImages.tmp\n"));

    ZipArchive archive(path);
    // Compared byte for byte, line ends and key order included. NumOfSlides is 2 because the
    // master page is not counted as a page, although it has a picture of its own in
    // SlideImages.tmp.
    EXPECT_EQ(archive.Read(QStringLiteral("LayoutSummary.tmp")),
              QByteArray("Version=6\r\nNumOfSlides=2\r\nFCSLinkMode=0\r\nNumOfHists=1\r\nNumOf2D=0\r\n"
                         "HasRegions=1\r\nBatchItems=0\r\nParamLabels=0\r\nNumOfStats=0\r\n"
                         "NumOfTextBoxes=2\r\nNumOfPictures=0\r\nNumofDataForms=0\r\n"));
    tMetaFileList pictures;
    QByteArray pictureBytes = archive.Read(QStringLiteral("SlideImages.tmp"));
    QBuffer pictureBuffer(&pictureBytes);
    pictureBuffer.open(QIODevice::ReadOnly);
    pictures.LoadFromStream(pictureBuffer);
    EXPECT_EQ(pictures.Count(), 3); // the master page and the two pages
    // The stream opens with two Int32 values, 2 and then the number of pictures, which is 3 here.
    EXPECT_EQ(pictureBytes.left(8), Int32s({2, 3}));

    const QString extracted = PathOf(QStringLiteral("FCSLayout.tmp"));
    // The compound document is written out as a file of its own because the Python script takes a
    // path as its argument.
    WriteFileBytes(extracted, archive.Read(QStringLiteral("FCSLayout.tmp")));
    // Prints each storage and stream as a path joined by slashes, then three streams as hex, then
    // FileFlags with its line ends turned into bars so that it stays on one output line. The raw
    // string passes the backslashes on to Python, which interprets them there.
    const char *script = R"PY(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
for entry in sorted(ole.listdir(streams=True, storages=True)):
    print("/".join(entry))
for name in ("Type", "Version", "PageOrder"):
    print(name, ole.openstream(name).read().hex())
print(ole.openstream("FileFlags").read().decode().replace("\r\n", "|"))
)PY";
    const QStringList lines =
        RunTool(Python(), {QStringLiteral("-c"), QString::fromUtf8(script), extracted}).split(u'\n', Qt::SkipEmptyParts);
    const int32_t first = Page(0).GetInternalID(), second = Page(1).GetInternalID();
    ASSERT_EQ(plotContainer.GetParentSlide(), &Page(1));
    const int32_t plot = plotContainer.GetInternalID();
    // The names Slide and Container carry the InternalID, not the position on the page or in the
    // document, which is why the expected paths are put together from the identifiers read above.
    for (const QString &expected :
         {QStringLiteral("Basic Layout Properties"), QStringLiteral("Basic Layout Properties/File List Storage"),
          QStringLiteral("Basic Layout Properties/File List Storage/File List Data"),
          QStringLiteral("Basic Layout Properties/Id Manager"), QStringLiteral("Basic Layout Properties/Zoom"),
          QStringLiteral("Basic Layout Properties/Batch Process Item"), QStringLiteral("SaveOptions/Data"),
          QStringLiteral("FileFlags"), QStringLiteral("PrintOptions"), QStringLiteral("SlideManager"),
          QStringLiteral("GateManager/Data"), QStringLiteral("MasterSlide/Data"),
          QStringLiteral("Slide%1/Data").arg(first),
          QStringLiteral("Slide%1/Container%2/Containee").arg(second).arg(plot),
          QStringLiteral("Slide%1/Container%2/Image").arg(second).arg(plot)})
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString();
    // The document was saved with fst_NoFiles and without si_BatchTrack, and in that case the two
    // entries are left out altogether instead of being written empty.
    EXPECT_FALSE(lines.contains(QStringLiteral("FCS Manager")));
    EXPECT_FALSE(lines.contains(QStringLiteral("BatchTrack")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Type 4c61796f75742046696c65")));
    // Four bytes with the low byte first, which is version 6. This literal fixes the byte order
    // independently of WriteRawInt32.
    EXPECT_TRUE(lines.contains(QStringLiteral("Version 06000000")));
    // The stream holds a leading 2, the number of pages, and then the page identifiers in page
    // order. With two pages the second value is 2 as well, so the two equal numbers at the front
    // mean different things.
    EXPECT_TRUE(lines.contains(QStringLiteral("PageOrder ") + QString::fromLatin1(Int32s({2, 2, first, second}).toHex())));
    // QStringList::contains compares whole lines, so FileFlags must hold exactly these five keys
    // in this order. Keys that the summary writes with a 0, such as NumOf2D, do not appear here.
    EXPECT_TRUE(lines.contains(QStringLiteral("FCSLinkMode=0|HasRegions=1|NumOfTextBoxes=2|NumOfHists=1|NumOfSlides=2|")))
        << lines.join('\n').toStdString();
}

TEST_F(LayoutFileTest, ObjectsAreCountedByTheirClassCode)
{
    doc->addnewslide(nullptr, nullptr, true);
    struct Case
    {
        uint8_t code;
        const char *key;
    };
    // Three different class codes share the key NumOfStats; the other keys have one code each in
    // this table. The spelling NumofDataForms, with a small o, is part of the format, and the
    // comparison at the end of the loop depends on it.
    for (const Case &c : {Case{ct_dataCoreForm, "NumofDataForms"}, Case{ct_Plot2dFcs, "NumOf2D"},
                          Case{ct_Plot1dFcs, "NumOfHists"}, Case{ct_Stats1D, "NumOfStats"},
                          Case{ct_stats2DRegion, "NumOfStats"}, Case{ct_stats2DQuads, "NumOfStats"},
                          Case{ct_picture, "NumOfPictures"}, Case{ct_FcsRichEditCoreForm, "NumOfTextBoxes"}}) {
        SCOPED_TRACE(c.key);
        // Takes out what the round before left behind, so each saved layout holds one object and a
        // count of 1 can only come from the code being tried.
        while (!doc->Containers().empty())
            doc->FreeContainer(doc->Containers().back().get());
        // Made through the factory by code, as the codes are what this test is about. Ownership
        // moves from made to object, and a class that is no Tcoreform gives a null object, which
        // the assertion after it catches.
        std::unique_ptr<IStreamAble> made = factory.CreateObject(c.code, {doc.get(), doc.get()});
        std::unique_ptr<Tcoreform> object(dynamic_cast<Tcoreform *>(made.release()));
        ASSERT_TRUE(object);
        Add(std::move(object), TRect::FromLTRB(10, 10, 100, 100));
        const QString path = SaveCopy(QStringLiteral("count.cqy"));
        QStringList summary;
        TLayoutFile probe;
        // The probe returns the version and fills summary with the lines of the file's summary,
        // which SummaryToInfo then turns into numbers.
        ASSERT_EQ(probe.GetLayoutVersion(path, &summary, notifier), 6);
        TLayoutFileInfo info;
        TLayoutFile::SummaryToInfo(summary, info);
        // Text boxes have no check among the info fields below. For them those fields must all be
        // 0, and the count itself is covered by the look into the summary lines.
        const int32_t stats = QString::fromLatin1(c.key) == QLatin1String("NumOfStats") ? 1 : 0;
        EXPECT_EQ(info.NumofDataForms, c.code == ct_dataCoreForm ? 1 : 0);
        EXPECT_EQ(info.NumOf2D, c.code == ct_Plot2dFcs ? 1 : 0);
        EXPECT_EQ(info.NumOfHists, c.code == ct_Plot1dFcs ? 1 : 0);
        EXPECT_EQ(info.NumOfStats, stats);
        EXPECT_EQ(info.NumOfPictures, c.code == ct_picture ? 1 : 0);
        EXPECT_TRUE(summary.contains(QString::fromLatin1(c.key) + QStringLiteral("=1")));
    }
}

// ---- probes -----------------------------------------------------------------------------------

TEST_F(LayoutFileTest, VersionTableOfTheProbes)
{
    doc->addnewslide(nullptr, nullptr, true);
    const QString good = SaveCopy(QStringLiteral("good.cqy"));
    // Writes an archive with just the given entries, so a case can leave out parts that a saved
    // layout has, and returns the path for use in the table.
    const auto archive = [this](const QString &name, const QList<QPair<QString, QByteArray>> &entries) {
        const QString path = PathOf(name);
        ZipArchive zip(path, ZipArchive::Mode::CreateNew);
        for (const auto &e : entries)
            zip.Add(e.first, e.second);
        zip.Close();
        return path;
    };
    const QByteArray document = ZipArchive(good).Read(QStringLiteral("FCSLayout.tmp"));
    // Both variants start from the bytes of a layout that opens, and each changes one stream. A
    // refusal can then only come from that stream.
    CompoundDocument five = CompoundDocument::FromBytes(document);
    five.Root().WriteInt32(QStringLiteral("Version"), 5);
    CompoundDocument untyped = CompoundDocument::FromBytes(document);
    // The Type stream is still there but its text is cut short, so this case shows that the
    // content is compared and not just the presence of the stream.
    untyped.Root().WriteStream(QStringLiteral("Type"), "Layout Fil");

    const QString random = PathOf(QStringLiteral("random.cqy"));
    // Bytes without any archive structure, to try a file that has the right name and nothing else.
    WriteFileBytes(random, QByteArray(300, 'x'));
    struct Case
    {
        QString path;
        int32_t opened;   // the version Open finds
        bool opens;
        QString message;  // what Open reports
    };
    // An empty message in this table means that Open has to fail without reporting anything. The
    // v1 case carries the same sound FCSLayout.tmp as the good file, yet it is refused over
    // header.tmp: the entry templatever.tmp decides which kind of layout is looked for.
    const QList<Case> cases = {
        {good, 6, true, {}},
        {archive(QStringLiteral("v1.cqy"), {{QStringLiteral("templatever.tmp"), "1"},
                                            {QStringLiteral("FCSLayout.tmp"), document}}),
         0, false, QStringLiteral("The layout has no entry \"header.tmp\"")},
        {archive(QStringLiteral("five.cqy"), {{QStringLiteral("FCSLayout.tmp"), five.ToBytes()}}), 0, false,
         QStringLiteral("Unsupported version number")},
        {archive(QStringLiteral("untyped.cqy"), {{QStringLiteral("FCSLayout.tmp"), untyped.ToBytes()}}), 0, false, {}},
        {archive(QStringLiteral("empty.cqy"), {{QStringLiteral("other.txt"), "x"}}), 0, false, {}},
        {random, 0, false, {}},
        {PathOf(QStringLiteral("missing.cqy")), 0, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // A new notifier for each case, so the comparison of its texts also proves that nothing
        // beyond the expected message was reported.
        RecordingNotifier heard;
        TLayoutFile file;
        EXPECT_EQ(file.Open(c.path, TLayoutFile::om_Read, heard), c.opens);
        EXPECT_EQ(file.Version(), c.opened);
        EXPECT_EQ(heard.Texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    // Probing a file for reading must not leave an empty one behind under that name.
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("missing.cqy"))));

    // The summary probe: the version from the summary; a document without a summary says so.
    {
        // One notifier serves the whole block, so its messages add up. The final count of 1 shows
        // that neither the random bytes nor the oversized summary added a message to the one about
        // the summary.
        RecordingNotifier heard;
        TLayoutFile probe;
        QStringList summary;
        EXPECT_EQ(probe.GetLayoutVersion(good, &summary, heard), 6);
        EXPECT_EQ(summary.first(), QStringLiteral("Version=6"));
        EXPECT_EQ(probe.GetLayoutVersion(
                      archive(QStringLiteral("nosummary.cqy"), {{QStringLiteral("FCSLayout.tmp"), document}}), nullptr,
                      heard),
                  0);
        EXPECT_EQ(heard.Texts(), QStringList{QStringLiteral("Invalid Layout File - cannot find summary.")});
        EXPECT_EQ(probe.GetLayoutVersion(random, nullptr, heard), 0);
        // While browsing, a summary beyond its limit is not read.
        QByteArray large = "Version=6\r\n";
        // The summary begins with a valid version line of 11 bytes and so ends up 11 bytes over
        // BrowseSummaryLimit. If it were read in spite of its size, the probe would answer 6
        // instead of 0.
        large += QByteArray(int(TLayoutFile::BrowseSummaryLimit), 'x');
        const QString big = archive(QStringLiteral("bigsummary.cqy"), {{QStringLiteral("FCSLayout.tmp"), document},
                                                                       {QStringLiteral("LayoutSummary.tmp"), large}});
        EXPECT_EQ(probe.GetLayoutVersion(big, nullptr, heard), 0);
        EXPECT_EQ(heard.messages.size(), 1);
    }

    // A version-1 layout without its header is refused when opening, with the reason.
    auto other = NewDocument();
    notifier.messages.clear();
    EXPECT_FALSE(other->openLayoutFile(PathOf(QStringLiteral("v1.cqy"))));
    ASSERT_EQ(notifier.messages.size(), 1);
    // Only the end of the text is compared, because the document puts the path of the layout in
    // front of the reason that TLayoutFile gives.
    EXPECT_TRUE(notifier.messages[0].text.endsWith(QStringLiteral("The layout has no entry \"header.tmp\"")));
}

TEST_F(LayoutFileTest, SummaryGivesTheOpenDialogsInformation)
{
    // The counts are all different, from 3 to 8, so a value that ended up in the wrong field would
    // be noticed. FCSLinkMode=2 stands for fst_Embed.
    const QStringList summary = {QStringLiteral("Version=6"),    QStringLiteral("NumOfSlides=3"),
                                 QStringLiteral("FCSLinkMode=2"), QStringLiteral("NumOfHists=4"),
                                 QStringLiteral("NumOf2D=5"),     QStringLiteral("HasRegions=1"),
                                 QStringLiteral("BatchItems=0"),  QStringLiteral("ParamLabels=1"),
                                 QStringLiteral("NumOfStats=6"),  QStringLiteral("NumofDataForms=7"),
                                 QStringLiteral("NumOfPictures=8")};
    TLayoutFileInfo info;
    TLayoutFile::SummaryToInfo(summary, info);
    EXPECT_EQ(info.NumOfSlides, 3);
    EXPECT_EQ(info.FcsLinkMode, fst_Embed);
    EXPECT_EQ(info.NumOfHists, 4);
    EXPECT_EQ(info.NumOf2D, 5);
    EXPECT_TRUE(info.HasRegions);
    EXPECT_FALSE(info.BatchItems);
    EXPECT_TRUE(info.ParamLabels);
    EXPECT_EQ(info.NumOfStats, 6);
    EXPECT_EQ(info.NumofDataForms, 7);
    EXPECT_EQ(info.NumOfPictures, 8);

    tSaveLayoutOptions save;
    // The items passed in are kept and those found in the file are added: si_ChanCalib from the
    // argument, si_Regions and si_Labels from the two flags that are 1. BatchItems is 0, so
    // si_BatchTrack stays out.
    TLayoutFile::SaveItemsFromInfo(info, save, {si_ChanCalib});
    EXPECT_EQ(save.FcsStreamType, fst_Embed);
    EXPECT_EQ(save.SaveItems, (tsaveitems{si_ChanCalib, si_Regions, si_Labels}));
}

// ---- round trips ------------------------------------------------------------------------------

TEST_F(LayoutFileTest, ReopenedLayoutKeepsWhatItOwns)
{
    PagesOutOfIdOrder();
    // Page 3 counted from 1 is the slide at index 2 in the checks after reopening. As the pages
    // are out of identifier order, the text box would turn up on another page if the order were
    // lost.
    doc->GoToPage(3);
    TOnSlideContainer &text = Add(std::make_unique<FakeTextBox>(), TRect::FromLTRB(10, 10, 110, 60));
    Add(std::make_unique<Fake2DPlot>(), TRect::FromLTRB(10, 10, 60, 30), &Master());
    // Taken after the last page object has been made, so it is the counter the file has to carry.
    const int32_t nextId = doc->GetInternalIdManager()->Counter();
    doc->changeZoom(150, nullptr);
    // The second keyword holds letters outside ASCII, to show that the text encoding survives the
    // round trip.
    doc->SetKeywordList({QStringLiteral("$CYT"), QStringLiteral("ÄÖ tube")});
    // These two names belong to no files on disk. The layout opens regardless, as the list is kept
    // as plain names.
    doc->SetFileList({PathOf(QStringLiteral("a.fcs")), PathOf(QStringLiteral("b.fcs"))});
    TPrinterOptionsV2 printer;
    printer.orientation = poLandscape;
    printer.incheswide = 11;
    printer.incheshigh = 8.5f;
    printer.margintop = 0.25f;
    doc->SetPrinterOptions(printer);
    doc->GetGateManager()->CreateRectangleGate(3, 1, 2, false, true, TRect::FromLTRB(5, 6, 70, 80), nullptr);
    tCompensation comp;
    comp.SetDesc(QStringLiteral("spill"));
    comp.SetRandomVal(0.5);
    doc->GetCompensationManager()->AddComp(comp);
    TMathItemCollection math;
    math.Add().newParmName = QStringLiteral("Ratio");
    doc->GetMathManager()->SetmathList(math);
    TParamLabelSetList labels;
    auto set = std::make_unique<TParamLabelSet>(QStringLiteral("panel"));
    set->AddLabel()->paramName = QStringLiteral("CD4");
    labels.AddSet(std::move(set));
    doc->SetParamLabelSets(labels);
    // Only si_Regions and si_Labels are asked for in the save that follows. The compensation and
    // the math item are expected back all the same, so they do not depend on items of their own
    // being chosen.
    const QList<int32_t> order = PageIds(*doc);
    const QString path = SaveCopy(QStringLiteral("round.cqy"), {si_Regions, si_Labels});

    auto back = NewDocument();
    ASSERT_TRUE(back->openLayoutFile(path)) << notifier.Texts().join('\n').toStdString();
    EXPECT_EQ(PageIds(*back), order);
    EXPECT_EQ(back->Slides().getslide(2)->GetControlCount(), 1);
    EXPECT_EQ(back->Slides().GetMasterSlide()->GetControlCount(), 1);
    // Looks the container up by the identifier it had in the first document, which shows that
    // objects keep their identifiers and are not numbered again on opening.
    EXPECT_EQ(back->GetObjectById(text.GetInternalID())->GetParentSlide(), back->Slides().getslide(2));
    EXPECT_EQ(back->GetInternalIdManager()->Counter(), nextId);
    // Pages have a counter of their own, apart from the one for the objects on them. Both must be
    // restored, or a page or an object added later could take an identifier that the file already
    // uses.
    EXPECT_EQ(back->Slides().InternalIDManager.Counter(), doc->Slides().InternalIDManager.Counter());
    // The zoom is held in two places, the document and its slide manager, and opening has to set
    // both.
    EXPECT_EQ(back->GetZoom(), 150);
    EXPECT_EQ(back->Slides().GetZoom(), 150);
    EXPECT_EQ(back->GetKeywordList(), doc->GetKeywordList());
    EXPECT_EQ(*back->GetFileList(), *doc->GetFileList());
    EXPECT_EQ(back->GetPrinterOptions()->orientation, poLandscape);
    EXPECT_FLOAT_EQ(back->GetPrinterOptions()->incheswide, 11);
    EXPECT_FLOAT_EQ(back->GetPrinterOptions()->margintop, 0.25f);
    ASSERT_NE(back->GetGateManager()->FindGate(3), nullptr);
    ASSERT_EQ(back->GetCompensationManager()->Count(), 1);
    EXPECT_EQ(back->GetCompensationManager()->IndexOfDesc(QStringLiteral("spill")), 0);
    ASSERT_EQ(back->GetMathManager()->mathList().Count(), 1);
    EXPECT_EQ(back->GetMathManager()->mathList().Items(0).newParmName, QStringLiteral("Ratio"));
    ASSERT_EQ(back->GetParamLabelSets()->Count(), 1);
    // The document takes over the options the layout was saved with, so saving again without new
    // options would choose the same items.
    EXPECT_EQ(back->SaveOptions().SaveItems, (tsaveitems{si_Regions, si_Labels}));
    EXPECT_EQ(back->LayoutFileName, path);
    // Opening fills the document through many changes, none of which may count as an edit by the
    // user. Otherwise closing an untouched layout would ask to save it.
    EXPECT_FALSE(back->GetUndoManager()->Modified());
    // The current page is not restored: page 3 was current at the time of saving, and the document
    // still opens at 0.
    EXPECT_EQ(back->Slides().GetCurrentSlideNum(), 0);

    // A new object after reopening takes an identifier never used in the file.
    EXPECT_GT(back->GetInternalIdManager()->NextID(), nextId);
}

TEST_F(LayoutFileTest, ReadersWithoutThePageOrderTakeTheListingOrder)
{
    PagesOutOfIdOrder();
    const QString path = SaveCopy(QStringLiteral("order.cqy"));
    // Without the PageOrder stream the page storages are taken as they are listed, which here
    // means by rising identifier. The order the pages had in the document is then lost, hence the
    // sorted list below.
    EditDocument(path, [](Storage &root) { root.Remove(QStringLiteral("PageOrder")); });
    auto back = NewDocument();
    ASSERT_TRUE(back->openLayoutFile(path));
    QList<int32_t> sorted = PageIds(*doc);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(PageIds(*back), sorted);

    // Identifiers naming no page are passed over; pages it does not name follow.
    EditDocument(path, [&](Storage &root) {
        // Names three identifiers, of which 999 belongs to no page. With pages 1, 2, 3 and 4 the
        // stream would say 3, 999, 1. The reader takes 3 and 1, drops 999, and then appends 2 and
        // 4, which were not named, in listing order.
        root.WriteStream(QStringLiteral("PageOrder"), Int32s({2, 3, sorted[2], 999, sorted[0]}));
    });
    auto again = NewDocument();
    ASSERT_TRUE(again->openLayoutFile(path));
    EXPECT_EQ(PageIds(*again), (QList<int32_t>{sorted[2], sorted[0], sorted[1], sorted[3]}));
}

TEST_F(LayoutFileTest, BatchSettingsComeBackWithoutPresentationOrPrinterSettings)
{
    doc->addnewslide(nullptr, nullptr, true);
    TBatchProcessItem &batch = doc->BatchSettings();
    // Each setting here is given a value that differs from what a new document has or is expected
    // to have, so the checks can tell a value that was read from one that was never set.
    batch.SetNumCopies(3);
    batch.numIter = 12;
    batch.trackStatsText = true;
    batch.TrackStatsTextFile = PathOf(QStringLiteral("stats.txt"));
    batch.pptDirSkel().fileNameSkel = QStringLiteral("deck#");
    batch.pptConvertSettings().pageChoice = TPptConvertSettings::pcPageRange;
    batch.pptConvertSettings().fromPage = 2;
    batch.pptConvertSettings().toPage = 4;
    batch.pptConvertSettings().useBackground = false;
    const QString path = SaveCopy(QStringLiteral("settings.cqy"));
    auto back = NewDocument();
    ASSERT_TRUE(back->openLayoutFile(path));
    TBatchProcessItem &read = back->BatchSettings();
    EXPECT_EQ(read.GetNumCopies(), 3);
    EXPECT_EQ(read.numIter, 12);
    EXPECT_EQ(read.TrackStatsTextFile, PathOf(QStringLiteral("stats.txt")));
    EXPECT_EQ(read.pptDirSkel().fileNameSkel, QStringLiteral("deck#"));
    // The presentation settings come back at their defaults, not at the range 2 to 4 set above.
    // The file name pattern in pptDirSkel is stored with the batch item and does survive.
    EXPECT_EQ(read.pptConvertSettings().pageChoice, TPptConvertSettings::pcAllPages);
    EXPECT_EQ(read.pptConvertSettings().fromPage, 0);
    EXPECT_TRUE(read.pptConvertSettings().useBackground);
    // The two items differ in their presentation settings and yet give the same bytes, which
    // proves that those settings are not part of the stream at all, rather than being written and
    // then ignored.
    EXPECT_EQ(read.StreamBytes(), batch.StreamBytes());
}

TEST_F(LayoutFileTest, BatchTrackingWithoutRegionsComesBack)
{
    doc->addnewslide(nullptr, nullptr, true);
    TBatchTrack1DStatItem &median = doc->BatchTracking().Add<TBatchTrack1DStatItem>();
    median.forPlotID = 7;
    median.stat = s1d_Median;
    doc->BatchTracking().Add<TBatchTrackKeywordItem>().keyword = QStringLiteral("$CYQL_FILENAME");
    // Kept from before the save, so the comparison further down covers the whole content of the
    // tracking items and not just the fields named in this test.
    const QByteArray tracking = doc->BatchTracking().StreamBytes();
    // There is a gate in the document, but si_Regions is not among the saved items. The reopened
    // layout must therefore have no gates while its tracking items are complete.
    doc->GetGateManager()->CreateRectangleGate(2, 1, 2, false, false, TRect::FromLTRB(1, 1, 9, 9), nullptr);
    const QString path = SaveCopy(QStringLiteral("batch.cqy"), {si_BatchTrack});
    auto back = NewDocument();
    ASSERT_TRUE(back->openLayoutFile(path));
    EXPECT_EQ(back->BatchTracking().StreamBytes(), tracking);
    ASSERT_EQ(back->BatchTracking().Count(), 2);
    // The list refers back to the layout it belongs to. After opening this has to be the new
    // document; the cast is there because the comparison is between pointers to the base type.
    EXPECT_EQ(back->BatchTracking().layout, static_cast<IBaseLayout *>(back.get()));
    // The name is built from the stored fields: 7 is the forPlotID set above and Overlay 0 was
    // never set. No plot with that number has to exist for the name to be made.
    EXPECT_EQ(back->BatchTracking().Items(0)->getName(), QStringLiteral("Plot 7, Overlay 0, Stat:Median"));
    EXPECT_EQ(back->GetGateManager()->GetGateCount(), 0);
    EXPECT_EQ(back->SaveOptions().SaveItems, (tsaveitems{si_BatchTrack}));
}

TEST_F(LayoutFileTest, DataFilesComeBackAsTheyWereLinked)
{
    doc->addnewslide(nullptr, nullptr, true);
    // The folder called moved is not created here. It comes into being later, when project is
    // renamed.
    const QString project = PathOf(QStringLiteral("project")), moved = PathOf(QStringLiteral("moved"));
    ASSERT_TRUE(QDir().mkpath(project + QStringLiteral("/data")));
    ASSERT_NE(Open(DataFile(QStringLiteral("project/data/a.fcs"))), nullptr);
    ASSERT_NE(Open(DataFile(QStringLiteral("project/data/b.fcs"))), nullptr);
    ASSERT_EQ(doc->GetFcsManager()->Count(), 2);
    // The layout's file list is a list of names of its own; kept empty here.
    doc->SetFileList({});

    // Saves a copy into the project folder, next to the data folder, and returns the compound
    // document read back from the file on disk. The checks therefore see what was written and not
    // what is in memory.
    const auto save = [&](const QString &name, TFcsStreamType mode, bool relative) {
        tSaveLayoutOptions options;
        options.FcsStreamType = mode;
        options.savelayoutrelative = relative;
        QString path = project + QLatin1Char('/') + name;
        EXPECT_TRUE(doc->saveLayoutFile(path, &options, QString(), true)) << notifier.Texts().join('\n').toStdString();
        return CompoundDocument::FromBytes(ZipArchive(path).Read(QStringLiteral("FCSLayout.tmp")));
    };
    // Remembered before the first save, as links relative to the layout must not leave the process
    // in another working directory, neither after saving nor after opening.
    const QString cwd = QDir::currentPath();
    EXPECT_EQ(save(QStringLiteral("none.cqy"), fst_NoFiles, false).Root().FindStream(QStringLiteral("FCS Manager")),
              nullptr);
    const QByteArray absolute =
        save(QStringLiteral("absolute.cqy"), fst_link, false).Root().ReadStream(QStringLiteral("FCS Manager"));
    EXPECT_TRUE(absolute.contains((project + QStringLiteral("/data/a.fcs")).toUtf8()));
    const QByteArray relative =
        save(QStringLiteral("relative.cqy"), fst_link, true).Root().ReadStream(QStringLiteral("FCS Manager"));
    EXPECT_TRUE(relative.contains("data/a.fcs"));
    // The project folder must not occur anywhere in the stream. One absolute path left in it would
    // still point to the old place after the move.
    EXPECT_FALSE(relative.contains(project.toUtf8()));
    save(QStringLiteral("embedded.cqy"), fst_Embed, false);
    EXPECT_EQ(QDir::currentPath(), cwd);
    // Saving wrote the layouts only, and left the files loaded.
    EXPECT_EQ(QDir(project).entryList(QDir::Files),
              (QStringList{QStringLiteral("absolute.cqy"), QStringLiteral("embedded.cqy"), QStringLiteral("none.cqy"),
                           QStringLiteral("relative.cqy")}));
    EXPECT_EQ(doc->GetFcsManager()->Count(), 2);

    // From here on the path of project no longer exists, though its content does under the new
    // name. Relative links can still be followed, absolute ones cannot.
    ASSERT_TRUE(QDir().rename(project, moved));
    const auto reopen = [&](const QString &name) {
        // Clears the notifier for each layout, so that the message checks in the blocks below see
        // only what this one opening reported.
        notifier.messages.clear();
        auto back = NewDocument();
        EXPECT_TRUE(back->openLayoutFile(moved + QLatin1Char('/') + name)) << notifier.Texts().join('\n').toStdString();
        EXPECT_EQ(QDir::currentPath(), cwd);
        return back;
    };
    {
        SCOPED_TRACE("no files");
        auto back = reopen(QStringLiteral("none.cqy"));
        EXPECT_EQ(back->GetFcsManager()->Count(), 0);
        EXPECT_FALSE(back->GetFcsManager()->Locked);
        EXPECT_TRUE(notifier.messages.isEmpty());
    }
    {
        SCOPED_TRACE("relative links follow the moved folder");
        auto back = reopen(QStringLiteral("relative.cqy"));
        TfcsManager &files = *back->GetFcsManager();
        ASSERT_EQ(files.Count(), 2);
        ASSERT_NE(files.FcsOfId(files.IdAtIndex(0)), nullptr);
        EXPECT_EQ(files.FcsOfId(files.IdAtIndex(0))->FileName, moved + QStringLiteral("/data/a.fcs"));
        // A linked file can be written back to the place it came from. The embedded files further
        // down are no save targets, as their data came out of the layout.
        EXPECT_TRUE(files.IsSaveTarget(files.FcsOfId(files.IdAtIndex(0))));
        EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
        EXPECT_EQ(back->SaveOptions().FcsStreamType, fst_link);
        EXPECT_TRUE(back->SaveOptions().savelayoutrelative);
    }
    // Both data files go away now, so the embedded layout can get its data only from itself. The
    // order of the blocks matters: the relative layout had to be opened before this point.
    ASSERT_TRUE(QFile::remove(moved + QStringLiteral("/data/a.fcs")));
    ASSERT_TRUE(QFile::remove(moved + QStringLiteral("/data/b.fcs")));
    {
        SCOPED_TRACE("embedded files need no files on disk");
        auto back = reopen(QStringLiteral("embedded.cqy"));
        TfcsManager &files = *back->GetFcsManager();
        ASSERT_EQ(files.Count(), 2);
        for (int i = 0; i < 2; ++i) {
            const Tfcs *file = files.FcsOfId(files.IdAtIndex(i));
            ASSERT_NE(file, nullptr);
            EXPECT_FALSE(files.IsSaveTarget(file));
        }
        EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
    }
    {
        SCOPED_TRACE("missing links: one warning, names kept");
        auto back = reopen(QStringLiteral("absolute.cqy"));
        TfcsManager &files = *back->GetFcsManager();
        // Entries whose file cannot be read stay in the list. They give a null file but keep their
        // identifier and a text on what went wrong.
        ASSERT_EQ(files.Count(), 2);
        EXPECT_EQ(files.FcsOfId(files.IdAtIndex(0)), nullptr);
        EXPECT_FALSE(files.ReadProblemOfId(files.IdAtIndex(0)).isEmpty());
        // Two files are gone and there is a single message. Finding b.fcs in it, the second of the
        // two, shows that the warning lists more than the first problem.
        ASSERT_EQ(notifier.messages.size(), 1);
        EXPECT_TRUE(notifier.messages[0].text.contains(project + QStringLiteral("/data/b.fcs")));
    }
    // Just the four layouts, so opening the embedded one did not unpack data files next to it.
    EXPECT_EQ(QDir(moved).entryList(QDir::Files).size(), 4);
}

// ---- damaged files ----------------------------------------------------------------------------

TEST_F(LayoutFileTest, DamagedFilesOpenNothing)
{
    doc->addnewslide(nullptr, nullptr, true);
    doc->addnewslide(nullptr, nullptr, true);
    Add(std::make_unique<FakeTextBox>(), TRect::FromLTRB(10, 10, 110, 60));
    // A linked data file: a layout that fails after its files were read closes them again.
    ASSERT_NE(Open(DataFile(QStringLiteral("linked.fcs"))), nullptr);
    const QString good = SaveCopy(QStringLiteral("good.cqy"), {}, fst_link);
    {
        auto sound = NewDocument();
        ASSERT_TRUE(sound->openLayoutFile(good)) << notifier.Texts().join('\n').toStdString();
        ASSERT_EQ(sound->GetFcsManager()->Count(), 1);
    }
    // With the data file gone, reading reports it missing; a layout that fails says only why.
    ASSERT_TRUE(QFile::rename(PathOf(QStringLiteral("linked.fcs")), PathOf(QStringLiteral("linked.away"))));
    {
        notifier.messages.clear();
        auto sound = NewDocument();
        ASSERT_TRUE(sound->openLayoutFile(good));
        EXPECT_FALSE(notifier.messages.isEmpty());
    }
    const QByteArray goodBytes = FileBytes(good);
    const int32_t page = doc->Containers().front()->GetParentSlide()->GetInternalID();
    const int32_t object = doc->Containers().front()->GetInternalID();
    const QString pageName = QStringLiteral("Slide%1").arg(page);
    const QString containerPath = QStringLiteral("Container%1").arg(object);

    // The container stream: Int32 version, the container's component stream, then the class
    // code of the object it holds.
    const qsizetype codeAt = 4 + ComponentStreamBytes(*doc->Containers().front()).size();
    const auto setContainedCode = [&](const QString &path, uint8_t code) {
        EditDocument(path, [&](Storage &r) {
            StorageStream &data = r.OpenStorage(pageName).OpenStorage(containerPath).OpenStream(QStringLiteral("Data"));
            QByteArray bytes = data.Data();
            // Checks that the offset still points at the code of the text box. If the container
            // format gained a field, the damage would otherwise hit some other byte and the case
            // would fail for the wrong reason.
            ASSERT_EQ(uint8_t(bytes[codeAt]), ct_FcsRichEditCoreForm);
            bytes[codeAt] = char(code);
            // Data() was copied into bytes, so the changed byte has to be put back explicitly to
            // become part of the document.
            data.SetData(bytes);
        });
    };
    // A class table that allows the two plot classes only. The layout itself is sound in the case
    // that uses it; what makes it fail is the text box it contains.
    TLayoutFileClasses withoutTextBoxes;
    for (uint8_t code : {uint8_t(ct_Plot2dFcs), uint8_t(ct_Plot1dFcs)})
        withoutTextBoxes.Allow(code);
    // Set by one of the cases through its reference capture and handed to the document in the
    // loop, which resets it to null before each case so that the table does not carry over to the
    // next.
    const TLayoutFileClasses *classes = nullptr;

    struct Case
    {
        const char *what;
        std::function<void(const QString &path)> damage;
    };
    const QList<Case> cases = {
        {"truncated archive",
         [&](const QString &path) { WriteFileBytes(path, goodBytes.left(goodBytes.size() / 2)); }},
        {"no Type", [](const QString &path) { EditDocument(path, [](Storage &r) { r.Remove(QStringLiteral("Type")); }); }},
        {"no SlideManager",
         [](const QString &path) { EditDocument(path, [](Storage &r) { r.Remove(QStringLiteral("SlideManager")); }); }},
        {"unknown class code", [&](const QString &path) { setContainedCode(path, 200); }},
        {"not a page object", [&](const QString &path) { setContainedCode(path, ct_marker); }},
        {"class outside the registry", [&](const QString &) { classes = &withoutTextBoxes; }},
        {"two pages with one identifier",
         [&](const QString &path) {
             EditDocument(path, [&](Storage &r) {
                 // The copy gets a storage name that is not in use, but its content still carries
                 // the identifier of the original page. The names alone would not reveal the
                 // duplicate.
                 r.CopyStorage(r.OpenStorage(pageName), QStringLiteral("Slide%1").arg(page + 100));
             });
         }},
        {"version 5",
         [](const QString &path) { EditDocument(path, [](Storage &r) { r.WriteInt32(QStringLiteral("Version"), 5); }); }},
        {"negative count",
         [](const QString &path) {
             EditDocument(path, [](Storage &r) {
                 r.WriteStream(QStringLiteral("FileFlags"), "FCSLinkMode=1\r\nNumOfSlides=-1\r\n");
             });
         }},
        {"two objects with one identifier",
         [&](const QString &path) {
             EditDocument(path, [&](Storage &r) {
                 Storage &p = r.OpenStorage(pageName);
                 // The same idea one level down: two containers on one page, stored under
                 // different names, with the same identifier in their data.
                 p.CopyStorage(p.OpenStorage(containerPath), QStringLiteral("Container%1").arg(object + 100));
             });
         }},
        {"zoom 0",
         [](const QString &path) {
             EditDocument(path, [](Storage &r) {
                 r.OpenStorage(QStringLiteral("Basic Layout Properties")).WriteInt32(QStringLiteral("Zoom"), 0);
             });
         }},
        {"link mode 7",
         [](const QString &path) {
             EditDocument(path, [](Storage &r) { r.WriteStream(QStringLiteral("FileFlags"), "FCSLinkMode=7\r\n"); });
         }},
        {"no printable page",
         [](const QString &path) {
             EditDocument(path, [](Storage &r) {
                 TPrinterOptionsV2 printer;
                 // The two side margins together take up the width of the page, so nothing is left
                 // to print on. The record itself is well formed, which makes this a test of the
                 // values and not of the reading.
                 printer.marginleft = 5;
                 printer.marginright = 5;
                 r.WriteStream(QStringLiteral("PrintOptions"), WriteRecordStream(printer, {}));
             });
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        classes = nullptr;
        const QString path = PathOf(QStringLiteral("damaged.cqy"));
        // QFile::copy does not overwrite, so the file of the case before must go first, or the
        // damage would be done on top of the earlier one.
        QFile::remove(path);
        QFile::copy(good, path);
        c.damage(path);
        // Taken after the damage, as the point of comparison for the end of the loop: a failed
        // open must neither repair the file nor write anything beside it.
        const QByteArray damaged = FileBytes(path);
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);
        notifier.messages.clear();
        auto back = NewDocument();
        back->SetLayoutFileClasses(classes);
        EXPECT_FALSE(back->openLayoutFile(path));
        // Exactly one message, even for a wrong Type, where TLayoutFile::Open itself stays silent.
        // The document has to tell the user that nothing was opened, and names the path on the
        // first line with the reason after it.
        ASSERT_EQ(notifier.messages.size(), 1) << notifier.Texts().join('\n').toStdString();
        EXPECT_TRUE(notifier.messages[0].text.startsWith(path + QLatin1Char('\n')));
        // The good layout links one data file. A count of 0 shows that entries taken over before
        // the failure was noticed have been given up again.
        EXPECT_EQ(back->GetFcsManager()->Count(), 0);
        EXPECT_EQ(FileBytes(path), damaged);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before);
    }
}

// ---- saving -----------------------------------------------------------------------------------

TEST_F(LayoutFileTest, FailedSaveKeepsTheOldFileAndTheDocument)
{
    doc->addnewslide(nullptr, nullptr, true);
    // Saved as a copy, so the document stays untitled. The check further down that LayoutFileName
    // is empty relies on this.
    const QString path = SaveCopy(QStringLiteral("kept.cqy"));
    const QByteArray before = FileBytes(path);
    // Thirty more objects make the new layout larger than the old one, so a size limit set to the
    // old file's length is sure to stop the write partway.
    for (int i = 0; i < 30; ++i)
        Add(std::make_unique<FakeTextBox>(), TRect::FromLTRB(10 + i, 10, 110 + i, 60));
    doc->GetUndoManager()->SetModified(true);

    notifier.messages.clear();
    // A separate variable, because saveLayoutFile takes the name by reference and may fill it in,
    // while path is still needed for the comparisons.
    QString name = path;
    {
        // The limit ends with the block, so it covers the save alone and not the file operations
        // of the checks after it.
        ScopedFileSizeLimit limit(rlim_t(before.size()));
        EXPECT_FALSE(doc->saveLayoutFile(name, nullptr, QString(), false));
    }
    EXPECT_EQ(FileBytes(path), before);
    // Whatever was written before the limit was reached must be gone too. Only the old layout is
    // left in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.cqy")});
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages[0].text.startsWith(path + QLatin1Char('\n')));
    // This save was not a copy, so on success the document would have taken the name and become
    // unmodified. After a failure neither may happen, or later changes could be closed without a
    // question.
    EXPECT_TRUE(doc->LayoutFileName.isEmpty());
    EXPECT_TRUE(doc->GetUndoManager()->Modified());

    // Beyond the storage layer's size limit: refused before anything is written.
    {
        // A second way to fail, this time while the compound document is put together in memory.
        // It is a limit of the storage layer and not of the file system.
        CompoundDocument::ScopedSizeLimit limit(512);
        EXPECT_FALSE(doc->saveLayoutFile(name, nullptr, QString(), false));
    }
    EXPECT_EQ(FileBytes(path), before);
}

TEST_F(LayoutFileTest, SavingTakesTheNameOnlyWhenNotACopy)
{
    doc->addnewslide(nullptr, nullptr, true);
    doc->GetUndoManager()->SetModified(true);
    const QString autosave = PathOf(QStringLiteral("autosave.cqy"));
    // Stands in for an earlier autosave. Its content does not matter, only whether the file still
    // exists after each kind of save.
    WriteFileBytes(autosave, "old");
    doc->AutoSaveFileName = autosave;

    // Untitled: the name is asked for; Cancel writes nothing.
    QString name;
    // No answer is waiting in the prompts, which counts as Cancel. The third argument is the
    // folder the dialog is to start in, and the check on layoutSaveFolders shows that it gets
    // there.
    EXPECT_FALSE(doc->saveLayoutFile(name, nullptr, PathOf(QStringLiteral("start")), false));
    EXPECT_EQ(prompts.layoutSaveAsked, 1);
    EXPECT_EQ(prompts.layoutSaveFolders, QStringList{PathOf(QStringLiteral("start"))});
    EXPECT_TRUE(name.isEmpty());

    const QString copy = PathOf(QStringLiteral("copy.cqy"));
    name = copy;
    // A name is given, so nobody is asked. As a copy this save leaves the document untitled and
    // modified, and the autosave must stay because it still covers unsaved work.
    EXPECT_TRUE(doc->saveLayoutFile(name, nullptr, QString(), true));
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(doc->LayoutFileName.isEmpty());
    EXPECT_TRUE(doc->GetUndoManager()->Modified());
    EXPECT_TRUE(QFileInfo::exists(autosave));

    const QString chosen = PathOf(QStringLiteral("chosen.cqy"));
    prompts.layoutSaveAnswers.push_back(chosen);
    // Emptied again so that the dialog is called for. Through the reference the chosen path then
    // comes back in name.
    name.clear();
    tSaveLayoutOptions save;
    save.SaveItems = {si_Regions};
    EXPECT_TRUE(doc->saveLayoutFile(name, &save, QString(), false));
    EXPECT_EQ(name, chosen);
    EXPECT_EQ(doc->LayoutFileName, chosen);
    // A save that is not a copy also takes over the options it was given, the folder as the last
    // one used, and the unmodified state.
    EXPECT_EQ(doc->SaveOptions().SaveItems, (tsaveitems{si_Regions}));
    EXPECT_EQ(doc->GetLastUsedDir(), folder.path());
    EXPECT_FALSE(doc->GetUndoManager()->Modified());
    // The work is now in a real file, so the autosave is deleted and its name forgotten.
    EXPECT_FALSE(QFileInfo::exists(autosave));
    EXPECT_TRUE(doc->AutoSaveFileName.isEmpty());
}

TEST_F(LayoutFileTest, CloseQueryRefusesWhenTheSaveDoesNotHappen)
{
    doc->addnewslide(nullptr, nullptr, true);
    Add(std::make_unique<FakeTextBox>(), TRect::FromLTRB(10, 10, 110, 60));
    doc->GetUndoManager()->SetModified(true);

    // Cancel at the question; Yes, then Cancel in the save dialog.
    for (INotifier::Answer answer : {INotifier::Answer::Cancel, INotifier::Answer::Yes}) {
        // One answer per round. In the second round Yes leads on to the save dialog, because the
        // document has no name, and with no answer prepared there the dialog counts as cancelled.
        notifier.answers.push_back(answer);
        EXPECT_FALSE(doc->closeLayoutQuery());
        // The fixture's page and the one added above. Both rounds must leave the document whole,
        // and Closing must be false again so that work can go on.
        EXPECT_EQ(doc->Slides().GetSlideCount(), 2);
        EXPECT_EQ(doc->Containers().size(), 1u);
        EXPECT_FALSE(doc->Closing);
    }
    EXPECT_EQ(notifier.messages.last().text, QStringLiteral("<untitled> has been changed. Do you want to save?"));
    EXPECT_EQ(notifier.buttons.last(), TQuerySaveButtons::YesNoCancel);

    // No: torn down.
    notifier.answers.push_back(INotifier::Answer::No);
    // With No the query does more than answer: it clears pages, containers and the undo list
    // itself, and leaves Closing set.
    EXPECT_TRUE(doc->closeLayoutQuery());
    EXPECT_EQ(doc->Slides().GetSlideCount(), 0);
    EXPECT_TRUE(doc->Containers().empty());
    EXPECT_EQ(doc->GetUndoManager()->Count(), 0);
    EXPECT_TRUE(doc->Closing);
}

TEST_F(LayoutFileTest, CloseQueryAsksForTheLayoutThenItsDataFiles)
{
    // Switches on the question about changed data files, on which the second message in this test
    // depends.
    options.PromptForDirtyFcsSave = true;
    doc->addnewslide(nullptr, nullptr, true);
    Tfcs *file = Open(DataFile(QStringLiteral("changed.fcs")));
    ASSERT_NE(file, nullptr);
    // Marked by hand as changed, which is enough for the question; the data itself stays as it was
    // loaded.
    file->Modified = true;
    doc->GetUndoManager()->SetModified(true);

    // No for the layout, Cancel for the data file: nothing is closed.
    notifier.answers = {INotifier::Answer::No, INotifier::Answer::Cancel};
    // The No for the layout must not have any effect yet. Had the pages been torn down after the
    // first answer, the Cancel that follows could no longer bring them back.
    EXPECT_FALSE(doc->closeLayoutQuery());
    ASSERT_EQ(notifier.messages.size(), 2);
    EXPECT_EQ(notifier.messages[0].text, QStringLiteral("<untitled> has been changed. Do you want to save?"));
    EXPECT_TRUE(notifier.messages[1].text.startsWith(file->FileName + QStringLiteral(" has been changed.")));
    EXPECT_EQ(doc->Slides().GetSlideCount(), 2);
    EXPECT_EQ(doc->GetFcsManager()->Count(), 1);
    // Compares the pointer, so the file was kept open and not closed and loaded again.
    EXPECT_EQ(doc->GetFcsManager()->FcsOfId(doc->GetFcsManager()->IdAtIndex(0)), file);
    EXPECT_FALSE(doc->Closing);

    // Yes for the layout, and its save fails: refused before the data files are asked for.
    notifier.messages.clear();
    // The name points into a folder that does not exist. As the document now has a name, the save
    // goes ahead without a dialog and fails on writing.
    doc->LayoutFileName = PathOf(QStringLiteral("missing-folder/layout.cqy"));
    notifier.answers = {INotifier::Answer::Yes};
    EXPECT_FALSE(doc->closeLayoutQuery());
    // The question and the error of the save, and no third message: the data file was not asked
    // about, although it is still marked as changed.
    ASSERT_EQ(notifier.messages.size(), 2) << notifier.Texts().join('\n').toStdString();
    EXPECT_EQ(notifier.messages[1].kind, RecordingNotifier::Kind::Error);
    EXPECT_EQ(doc->Slides().GetSlideCount(), 2);
    EXPECT_EQ(doc->GetFcsManager()->Count(), 1);
    EXPECT_TRUE(doc->GetUndoManager()->Modified());

    // No and No: everything closed.
    notifier.messages.clear();
    // Both questions come up again after the refusals, since neither of them changed the modified
    // state of the layout or of the file.
    notifier.answers = {INotifier::Answer::No, INotifier::Answer::No};
    EXPECT_TRUE(doc->closeLayoutQuery());
    EXPECT_EQ(notifier.messages.size(), 2);
    EXPECT_EQ(doc->Slides().GetSlideCount(), 0);
    EXPECT_EQ(doc->GetFcsManager()->Count(), 0);
    EXPECT_TRUE(doc->Closing);
}
} // namespace
