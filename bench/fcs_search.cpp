// The data-file search over a tree of 20,000 entries in 200 folders (5,000 small FCS files,
// the rest other files), with two keyword conditions, from a warm page cache, driven through
// Step alone as the search dialog drives it. Reports the entries and FCS headers handled per
// second and the longest time one Step call ran past its budget.

#include "fcsdata/fcs_search.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

constexpr int kFolders = 200;
constexpr int kFcsPerFolder = 25;    // 5,000 data files
constexpr int kOthersPerFolder = 74; // with the folders themselves 20,000 entries
constexpr auto kBudget = std::chrono::milliseconds(20);

// A small FCS 2.0 file: 2 parameters, 10 events of 16 bits.
QByteArray FcsBytes(int index)
{
    QByteArray text = "/$BYTEORD/1,2/$DATATYPE/I/$MODE/L/$PAR/2/$TOT/10/$P1B/16/$P1R/1024/$P1N/FSC/$P2B/16/"
                      "$P2R/1024/$P2N/SSC/$CYT/" +
                      QByteArray(index % 2 ? "CYTO-A" : "CYTO-B") + "/$SRC/" + QByteArray::number(index) + "/";
    const qint64 textStart = 58;
    const qint64 textEnd = textStart + text.size() - 1;
    const qint64 dataStart = textEnd + 1;
    const QByteArray data(10 * 2 * 2, '\1');
    const qint64 dataEnd = dataStart + data.size() - 1;
    QByteArray header = "FCS2.0    ";
    for (qint64 v : {textStart, textEnd, dataStart, dataEnd, qint64(0), qint64(0)})
        header += QByteArray::number(v).rightJustified(8, ' ');
    return header + text + data;
}

struct TTree
{
    QTemporaryDir dir;

    TTree()
    {
        int n = 0;
        for (int f = 0; f < kFolders; ++f) {
            const QString folder = dir.path() + QStringLiteral("/f%1").arg(f);
            QDir().mkpath(folder);
            for (int i = 0; i < kFcsPerFolder; ++i, ++n) {
                QFile file(folder + QStringLiteral("/s%1.fcs").arg(i));
                if (file.open(QIODevice::WriteOnly))
                    file.write(FcsBytes(n));
            }
            for (int i = 0; i < kOthersPerFolder; ++i) {
                QFile file(folder + QStringLiteral("/other%1.txt").arg(i));
                if (file.open(QIODevice::WriteOnly))
                    file.write("not a data file");
            }
        }
    }
};

TTree &Tree()
{
    static TTree tree;
    return tree;
}

void BM_SearchTree(benchmark::State &state)
{
    TFcsSearchParams params;
    params.Folder = Tree().dir.path();
    params.Mask = QStringLiteral("*.*");
    TSearchConditionRow cyt;
    cyt.Keyword = QStringLiteral("$CYT");
    cyt.Value = QStringLiteral("cyto-a");
    TSearchConditionRow src;
    src.BoolOperator = TSearchConditionRow::opAnd;
    src.Keyword = QStringLiteral("$SRC");
    src.Relation = TSearchConditionRow::relGreaterEqual;
    src.Value = QStringLiteral("0");
    params.Conditions = {cyt, src};

    qint64 entries = 0, opened = 0, found = 0, overrun = 0, fcsFiles = 0;
    for (auto _ : state) {
        TFcsFileSearch search;
        search.Start(params);
        QElapsedTimer step;
        bool more = true;
        while (more) {
            step.start();
            more = search.Step(kBudget);
            overrun = std::max<qint64>(overrun, step.nsecsElapsed() - std::chrono::nanoseconds(kBudget).count());
        }
        entries += search.EntriesVisited();
        opened += search.HeadersRead();
        fcsFiles += kFolders * kFcsPerFolder;
        found = search.Results().size();
    }
    state.counters["entries/s"] = benchmark::Counter(double(entries), benchmark::Counter::kIsRate);
    // Every matching regular file is opened; the FCS files among them have their headers read.
    state.counters["opened/s"] = benchmark::Counter(double(opened), benchmark::Counter::kIsRate);
    state.counters["fcs_headers/s"] = benchmark::Counter(double(fcsFiles), benchmark::Counter::kIsRate);
    state.counters["found"] = double(found);
    state.counters["max_overrun_us"] = double(overrun) / 1000.0;
}
BENCHMARK(BM_SearchTree)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
