// A layout's batch settings come from layout files.
//
// Seeds: CQ_FUZZ_WRITE_SEEDS=<folder> ./fuzz_batch_settings_stream writes the default settings
// and settings with every part set into the folder and exits.
#include "batch/settings/batch_process_item.h"
#include "foundation/batch_skeleton.h"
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
// A file that does not open is skipped without a message, so a seed that could not be written
// shows only by its absence from the folder.
void WriteSeed(const QString &folder, const char *name, TBatchProcessItem &item)
{
    QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
    if (file.open(QIODevice::WriteOnly))
        file.write(item.StreamBytes());
}

void WriteSeeds(const QString &folder)
{
    // QFile does not create folders, so the path has to exist before the first seed is opened.
    QDir().mkpath(folder);
    TBatchProcessItem defaults;
    WriteSeed(folder, "defaults", defaults);
    TBatchProcessItem every;
    every.convertToPpt = true;
    every.increment = -1;
    every.numIter = 12;
    every.ConfirmEveryIter = true;
    every.Savelayout = true;
    every.trackStatsText = true;
    every.TrackStatsTextFile = QStringLiteral("/out/stats.txt");
    every.RepTemplateFile = QStringLiteral("/in/report.xltx");
    every.RepOutputDir = QStringLiteral("/out/");
    every.RepWorkbookName = QStringLiteral("Report");
    every.RepWorkbookSkel = QStringLiteral("run#.xlsx");
    every.SkelStart = 3;
    // The copy count goes through a setter and the two skeletons below through references returned
    // by the item, so all of them change the item itself before it is streamed.
    every.SetNumCopies(2);
    every.saveLayoutDirSkel().outputDir = QStringLiteral("/out/layouts");
    every.saveLayoutDirSkel().fileNameSkel = QStringLiteral("layout#.cqy");
    every.pptDirSkel().outputDir = QStringLiteral("/out/slides");
    every.pptDirSkel().fileNameSkel = QStringLiteral("slides#.pptx");
    WriteSeed(folder, "every_part_set", every);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PrepareFuzzTarget(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TBatchProcessItem item;
    try {
        item.SetStreamBytes(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    } catch (const Exception &) {
        return 0;
    }
    // What was read is written and read again unchanged.
    const QByteArray again = item.StreamBytes();
    // This second read stands outside the try on purpose of the check: bytes that StreamBytes
    // produced have to read, so an exception here escapes and ends the run as a finding.
    TBatchProcessItem back;
    back.SetStreamBytes(again);
    // The comparison is between two writings, not with the input, so an input that reads but is
    // written in another form passes as long as writing it twice gives the same bytes.
    if (back.StreamBytes() != again)
        __builtin_trap();
    return 0;
}
