// Loading FCS files of 1,000,000 events x 16 parameters from a warm page cache, on one thread
// and on all, beside what bounds a load: a plain read() of the file, and a copy of the file's
// bytes into fresh memory of the loaded size (the least memory traffic a load can have).
// Files of 4,000 parameters x 1,000 events and of 250 x 16,000 (the same number of values)
// show that a load is linear in the parameter count. The memory benchmarks report the peak
// growth of the resident memory during a load, with and without the mapped file.

#include "bench/support/numpy_dump.h"
#include "bench/support/threads.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/large_buffer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kParams = 16;
constexpr int kEvents = 1000000;

enum class Layout { Int16BigEndian, Float32BigEndian, Packed10 };

QByteArray Text(Layout layout, int params, qint64 events, qint64 dataStart, qint64 dataEnd)
{
    const bool isFloat = layout == Layout::Float32BigEndian;
    const int bits = layout == Layout::Int16BigEndian ? 16 : layout == Layout::Float32BigEndian ? 32 : 10;
    QByteArray t = "/$BYTEORD/" + QByteArray(layout == Layout::Packed10 ? "1,2,3,4" : "4,3,2,1") + "/$DATATYPE/" +
                   (isFloat ? "F" : "I") + "/$MODE/L/$PAR/" + QByteArray::number(params) + "/$TOT/" +
                   QByteArray::number(events) + "/$BEGINDATA/" + QByteArray::number(dataStart) + "/$ENDDATA/" +
                   QByteArray::number(dataEnd) + "/";
    // The keywords an instrument writes for each parameter.
    for (int p = 1; p <= params; ++p) {
        const QByteArray n = QByteArray::number(p);
        t += "$P" + n + "B/" + QByteArray::number(bits) + "/$P" + n + "R/" + (isFloat ? "262144" : "1024") + "/$P" + n +
             "N/FL" + n + "-A/$P" + n + "S/CD" + n + "/$P" + n + "E/0,0/$P" + n + "G/1/$P" + n + "V/450/P" + n +
             "DISPLAY/LOG/";
    }
    return t;
}

QByteArray Data(Layout layout, int params, qint64 events)
{
    std::mt19937 random(42);
    std::uniform_int_distribution<int> channel(0, 1023);
    std::uniform_real_distribution<float> real(-100.0f, 262144.0f);
    QByteArray data;
    if (layout == Layout::Packed10) {
        data.resize((events * params * 10 + 7) / 8, '\0');
        qint64 bit = 0;
        for (qint64 i = 0; i < events * params; ++i)
            for (int b = 0, v = channel(random); b < 10; ++b, ++bit)
                if ((v >> b) & 1)
                    data[bit / 8] = char(data[bit / 8] | (1 << (bit % 8)));
        return data;
    }
    const int width = layout == Layout::Int16BigEndian ? 2 : 4;
    data.resize(events * params * width);
    char *out = data.data();
    for (qint64 i = 0; i < events * params; ++i) {
        quint32 v;
        if (width == 2) {
            v = quint32(channel(random));
        } else {
            const float f = real(random);
            std::memcpy(&v, &f, 4);
        }
        for (int b = 0; b < width; ++b)
            *out++ = char(v >> (8 * (width - 1 - b)));
    }
    return data;
}

QByteArray Build(Layout layout, int params, qint64 events)
{
    const QByteArray data = Data(layout, params, events);
    qint64 dataStart = 0;
    QByteArray text;
    for (int i = 0; i < 3; ++i) {
        text = Text(layout, params, events, dataStart, dataStart + data.size() - 1);
        dataStart = 58 + text.size();
    }
    const auto field = [](qint64 v) { return QByteArray::number(v).rightJustified(8, ' '); };
    // Data offsets above 99,999,999 do not fit the HEADER: they are left 0, as FCS 3.0 says.
    const bool fits = dataStart + data.size() - 1 <= 99999999;
    return "FCS3.0    " + field(58) + field(58 + text.size() - 1) + field(fits ? dataStart : 0) +
           field(fits ? dataStart + data.size() - 1 : 0) + field(0) + field(0) + text + data;
}

const QString &FileFor(Layout layout, qint64 events, int params = kParams)
{
    static QTemporaryDir dir;
    static std::map<std::tuple<int, qint64, int>, QString> files;
    auto &path = files[{int(layout), events, params}];
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("bench_%1_%2_%3.fcs").arg(int(layout)).arg(events).arg(params));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        const QByteArray bytes = Build(layout, params, events);
        file.write(bytes);
        // compare_numpy.py times numpy reading the same file.
        if (layout != Layout::Packed10 && params == kParams && events == kEvents) {
            const QString name = layout == Layout::Int16BigEndian ? QStringLiteral("load_int16") : QStringLiteral("load_float");
            numpy_dump::Write(name + QStringLiteral(".fcs"), bytes.constData(), size_t(bytes.size()));
            numpy_dump::Text(name, "events " + std::to_string(events) + "\nparams " + std::to_string(params) +
                                       "\ndata " + std::to_string(bytes.size() - Data(layout, params, events).size()) +
                                       "\n");
        }
    }
    return path;
}

qint64 Held(const Tfcs &fcs)
{
    const qint64 width = fcs.StorageWidth() == sw_8 ? 1 : fcs.StorageWidth() == sw_16 ? 2 : 4;
    return qint64(fcs.Values.Events()) * fcs.Values.Params() * (width + 1);
}

void LoadFile(benchmark::State &state, Layout layout, int params = kParams, qint32 events = kEvents)
{
    const parallel::ScopedThreadCount threads(ThreadsOf(state));
    const QString path = FileFor(layout, events, params);
    const qint64 size = QFileInfo(path).size();
    for (auto _ : state) {
        Tfcs fcs;
        if (!fcs.LoadFromFile(path, false) || fcs.EventCount != events)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(fcs.GetValue(events, params));
    }
    state.SetItemsProcessed(state.iterations() * events);
    state.SetBytesProcessed(state.iterations() * size);
}

// Kilobytes of the process's memory from /proc/self/status ("VmRSS", "VmHWM").
qint64 StatusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atoll(line.c_str() + std::strlen(field) + 1);
    return -1;
}

// The peak of the resident memory during a load (the kernel's high-water mark, reset before
// it), less what was resident before: with the file's pages while they are mapped, and
// without them. Ratios are to what the loaded file holds (values and byte values).
void LoadMemory(benchmark::State &state, Layout layout)
{
    const parallel::ScopedThreadCount threads(ThreadsOf(state));
    const QString path = FileFor(layout, kEvents);
    const double fileBytes = double(QFileInfo(path).size());
    double peak = 0, held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            std::ofstream clear("/proc/self/clear_refs");
            clear << "5"; // resets VmHWM to the current resident size
        }
        const qint64 before = StatusKb("VmRSS:");
        state.ResumeTiming();
        {
            Tfcs fcs;
            fcs.LoadFromFile(path, false);
            held = double(Held(fcs));
        }
        state.PauseTiming();
        peak = std::max(peak, double(StatusKb("VmHWM:") - before) * 1024.0);
        state.ResumeTiming();
    }
    state.counters["held_MB"] = held / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_ratio"] = peak / held;
    state.counters["peak_ratio_unmapped"] = (peak - fileBytes) / held;
}

// The least a load must move: the file's bytes, from a mapping, copied into fresh memory of
// the values' size, and the byte values' memory written once. Blocks are spread over threads
// like a load's.
void CopyBound(benchmark::State &state, Layout layout)
{
    const parallel::ScopedThreadCount threads(ThreadsOf(state));
    const QString path = FileFor(layout, kEvents);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const qint64 size = file.size();
    const qint64 valueBytes = qint64(kEvents) * kParams * (layout == Layout::Int16BigEndian ? 2 : 4);
    const qint64 byteBytes = qint64(kEvents) * kParams;
    for (auto _ : state) {
        uchar *mapped = file.map(0, size);
        LargeArray<char> values = MakeLargeArray<char>(std::size_t(valueBytes));
        LargeArray<char> bytes = MakeLargeArray<char>(std::size_t(byteBytes));
        const qint64 chunk = 1 << 16;
        parallel::ForEachRange((valueBytes + chunk - 1) / chunk, 8, [&](int64_t first, int64_t last) {
            const qint64 from = first * chunk, to = std::min(last * chunk, valueBytes);
            std::memcpy(values.get() + from, mapped + size - valueBytes + from, std::size_t(to - from));
            const qint64 b0 = from * byteBytes / valueBytes, b1 = to * byteBytes / valueBytes;
            std::memset(bytes.get() + b0, int(from & 0x7F), std::size_t(b1 - b0));
        });
        benchmark::DoNotOptimize(values[std::size_t(valueBytes - 1)]);
        benchmark::DoNotOptimize(bytes[std::size_t(byteBytes - 1)]);
        file.unmap(mapped);
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.SetBytesProcessed(state.iterations() * size);
}

// read() of the whole file into buffer, as a plain program would.
void ReadFile(const QByteArray &path, char *buffer, qint64 size)
{
    const int fd = ::open(path.constData(), O_RDONLY);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, std::size_t(size - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
}

// freshMemory false: a new[] buffer each time, which the allocator recycles (warm pages).
// freshMemory true: memory the process has not touched before, as a load must use; on
// virtual machines first-touch page faults cost more than the copy itself.
void PlainRead(benchmark::State &state, Layout layout, bool freshMemory)
{
    const QByteArray path = QFile::encodeName(FileFor(layout, kEvents));
    const qint64 size = QFileInfo(QString::fromLocal8Bit(path)).size();
    for (auto _ : state) {
        if (freshMemory) {
            void *memory = ::mmap(nullptr, std::size_t(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            ReadFile(path, static_cast<char *>(memory), size);
            benchmark::DoNotOptimize(static_cast<char *>(memory)[size - 1]);
            ::munmap(memory, std::size_t(size));
        } else {
            std::unique_ptr<char[]> buffer(new char[std::size_t(size)]);
            ReadFile(path, buffer.get(), size);
            benchmark::DoNotOptimize(buffer[size - 1]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.SetBytesProcessed(state.iterations() * size);
}

void BM_Load_Int16BigEndian(benchmark::State &s) { LoadFile(s, Layout::Int16BigEndian); }
void BM_Load_Float32BigEndian(benchmark::State &s) { LoadFile(s, Layout::Float32BigEndian); }
void BM_Load_Packed10(benchmark::State &s) { LoadFile(s, Layout::Packed10); }
void BM_CopyBound_Int16BigEndian(benchmark::State &s) { CopyBound(s, Layout::Int16BigEndian); }
void BM_CopyBound_Float32BigEndian(benchmark::State &s) { CopyBound(s, Layout::Float32BigEndian); }
void BM_LoadMemory_Int16BigEndian(benchmark::State &s) { LoadMemory(s, Layout::Int16BigEndian); }
void BM_LoadMemory_Float32BigEndian(benchmark::State &s) { LoadMemory(s, Layout::Float32BigEndian); }
// The same 4,000,000 values in 16 times as many parameters.
void BM_Load_Wide250x16000(benchmark::State &s) { LoadFile(s, Layout::Int16BigEndian, 250, 16000); }
void BM_Load_Wide4000x1000(benchmark::State &s) { LoadFile(s, Layout::Int16BigEndian, 4000, 1000); }
void BM_PlainRead_Int16BigEndian(benchmark::State &s) { PlainRead(s, Layout::Int16BigEndian, false); }
void BM_PlainReadFresh_Int16BigEndian(benchmark::State &s) { PlainRead(s, Layout::Int16BigEndian, true); }
void BM_PlainRead_Float32BigEndian(benchmark::State &s) { PlainRead(s, Layout::Float32BigEndian, false); }
void BM_PlainReadFresh_Float32BigEndian(benchmark::State &s) { PlainRead(s, Layout::Float32BigEndian, true); }

// Listing keywords of a 10 MB file reads its HEADER and TEXT only.
void BM_HeaderOnly_10MB(benchmark::State &state)
{
    const QString path = FileFor(Layout::Int16BigEndian, 10 * 1000 * 1000 / (2 * kParams));
    for (auto _ : state) {
        Tfcs fcs;
        fcs.LoadFromFile(path, true);
        benchmark::DoNotOptimize(fcs.ParamCount);
    }
    state.SetItemsProcessed(state.iterations());
}

// The keywords of 4,000 parameters (30,000 lines).
void BM_HeaderOnly_4000Params(benchmark::State &state)
{
    const QString path = FileFor(Layout::Int16BigEndian, 1000, 4000);
    for (auto _ : state) {
        Tfcs fcs;
        fcs.LoadFromFile(path, true);
        benchmark::DoNotOptimize(fcs.GetKeywordValue(QStringLiteral("$P4000N")));
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Load_Int16BigEndian)->Apply(OneAndAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyBound_Int16BigEndian)->Apply(OneAndAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadMemory_Int16BigEndian)->Apply(OneAndAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Load_Float32BigEndian)->Apply(OneAndAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyBound_Float32BigEndian)->Apply(OneAndAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadMemory_Float32BigEndian)->Apply(OneAndAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Load_Packed10)->Apply(OneAndAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Load_Wide250x16000)->Apply(OneAndAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Load_Wide4000x1000)->Apply(OneAndAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainRead_Int16BigEndian)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainReadFresh_Int16BigEndian)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainRead_Float32BigEndian)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainReadFresh_Float32BigEndian)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeaderOnly_10MB)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_HeaderOnly_4000Params)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
