// A layout's batch-tracking list comes from layout files.
//
// Seeds: CQ_FUZZ_WRITE_SEEDS=<folder> ./fuzz_batch_track_stream writes an empty list and a
// list of every kind of item into the folder and exits.
#include "batch/tracking/batch_track.h"
#include "foundation/batch_skeleton.h"
#include "foundation/validation_messages.h"
#include "fuzz/support/fuzz_entry.h"
#include "platform/error.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void WriteSeed(const QString &folder, const char *name, const TBatchTrackColl &list)
{
    QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
    if (file.open(QIODevice::WriteOnly))
        file.write(list.StreamBytes());
}

void WriteSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    TBatchTrackColl list;
    // Saved before any item is added, because the same list is then filled and saved again as the
    // second seed.
    WriteSeed(folder, "empty", list);
    // Add returns a reference to the new item, so the assignments that follow fill in what the
    // list will stream.
    auto &stat1D = list.Add<TBatchTrack1DStatItem>();
    stat1D.forPlotID = 7;
    stat1D.markerNum = 2;
    stat1D.stat = s1D_GateForm;
    stat1D.useInReport = true;
    stat1D.targetCell = QStringLiteral("C12");
    auto &stat2D = list.Add<TBatchTrack2DStatItem>();
    stat2D.regionQuad = rq_LR;
    stat2D.stat = s2D_PercOfAll;
    stat2D.realFName = QStringLiteral("CD4 %");
    list.Add<TBatchTrackKeywordItem>().keyword = QStringLiteral("$CYQL_FILENAME");
    auto &picture = list.Add<TBatchTrackPictureItem>();
    picture.format = pfMetafile;
    // The folder and file name pattern are set although saving to a file is off, so the seed
    // combines both.
    picture.saveToFile = false;
    picture.dirFileSkel().outputDir = QStringLiteral("/out");
    picture.dirFileSkel().fileNameSkel = QStringLiteral("p#.emf");
    WriteSeed(folder, "every_kind", list);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PrepareFuzzTarget(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TBatchTrackColl list;
    try {
        list.SetStreamBytes(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    } catch (const Exception &) {
        return 0;
    }
    // Validation, names and descriptions run on values straight from the input, outside the try,
    // so an exception from any of them ends the run. The results are dropped; only completing the
    // calls matters.
    TMsgClassList messages;
    list.AddValidationMessages(messages);
    for (int i = 0; i < list.Count(); ++i) {
        TBatchTrackItem *item = list.Items(i);
        item->getName();
        item->description();
        item->addValidationMessages(messages);
    }
    // Written after the calls above, so the bytes hold the list as those calls left it.
    const QByteArray again = list.StreamBytes();
    TBatchTrackColl back;
    back.SetStreamBytes(again);
    // Two writings are compared, not the input with a writing. A list that cannot reproduce its
    // own bytes traps, which the fuzzer records as a crash.
    if (back.StreamBytes() != again)
        __builtin_trap();
    return 0;
}
