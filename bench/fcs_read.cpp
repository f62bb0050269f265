// Loading FCS files of 1,000,000 events x 16 parameters from a warm page cache, beside a
// plain read() of the same file: events per second and MB per second.

#include "fcsdata/fcs_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <random>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kParams = 16;
constexpr int kEvents = 1000000;

enum class Layout { Int16BigEndian, Float32BigEndian, Packed10 };

QByteArray Text(Layout layout, qint64 events, qint64 dataStart, qint64 dataEnd)
{
    const bool isFloat = layout == Layout::Float32BigEndian;
    const int bits = layout == Layout::Int16BigEndian ? 16 : layout == Layout::Float32BigEndian ? 32 : 10;
    QByteArray t = "/$BYTEORD/" + QByteArray(layout == Layout::Packed10 ? "1,2,3,4" : "4,3,2,1") + "/$DATATYPE/" +
                   (isFloat ? "F" : "I") + "/$MODE/L/$PAR/" + QByteArray::number(kParams) + "/$TOT/" +
                   QByteArray::number(events) + "/$BEGINDATA/" + QByteArray::number(dataStart) + "/$ENDDATA/" +
                   QByteArray::number(dataEnd) + "/";
    for (int p = 1; p <= kParams; ++p) {
        const QByteArray n = QByteArray::number(p);
        t += "$P" + n + "B/" + QByteArray::number(bits) + "/$P" + n + "R/" + (isFloat ? "262144" : "1024") + "/$P" + n +
             "N/FL" + n + "/$P" + n + "E/0,0/";
    }
    return t;
}

QByteArray Data(Layout layout, qint64 events)
{
    std::mt19937 random(42);
    std::uniform_int_distribution<int> channel(0, 1023);
    std::uniform_real_distribution<float> real(-100.0f, 262144.0f);
    QByteArray data;
    if (layout == Layout::Packed10) {
        data.resize((events * kParams * 10 + 7) / 8, '\0');
        qint64 bit = 0;
        for (qint64 i = 0; i < events * kParams; ++i)
            for (int b = 0, v = channel(random); b < 10; ++b, ++bit)
                if ((v >> b) & 1)
                    data[bit / 8] = char(data[bit / 8] | (1 << (bit % 8)));
        return data;
    }
    const int width = layout == Layout::Int16BigEndian ? 2 : 4;
    data.resize(events * kParams * width);
    char *out = data.data();
    for (qint64 i = 0; i < events * kParams; ++i) {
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

QByteArray Build(Layout layout, qint64 events)
{
    const QByteArray data = Data(layout, events);
    qint64 dataStart = 0;
    QByteArray text;
    for (int i = 0; i < 3; ++i) {
        text = Text(layout, events, dataStart, dataStart + data.size() - 1);
        dataStart = 58 + text.size();
    }
    const auto field = [](qint64 v) { return QByteArray::number(v).rightJustified(8, ' '); };
    // Data offsets above 99,999,999 do not fit the HEADER: they are left 0, as FCS 3.0 says.
    const bool fits = dataStart + data.size() - 1 <= 99999999;
    return "FCS3.0    " + field(58) + field(58 + text.size() - 1) + field(fits ? dataStart : 0) +
           field(fits ? dataStart + data.size() - 1 : 0) + field(0) + field(0) + text + data;
}

const QString &FileFor(Layout layout, qint64 events)
{
    static QTemporaryDir dir;
    static std::map<std::pair<int, qint64>, QString> files;
    auto &path = files[{int(layout), events}];
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("bench_%1_%2.fcs").arg(int(layout)).arg(events));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(Build(layout, events));
    }
    return path;
}

void LoadFile(benchmark::State &state, Layout layout)
{
    const QString path = FileFor(layout, kEvents);
    const qint64 size = QFileInfo(path).size();
    for (auto _ : state) {
        Tfcs fcs;
        if (!fcs.LoadFromFile(path, false) || fcs.EventCount != kEvents)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(fcs.GetValue(kEvents, kParams));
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
void BM_PlainRead_Int16BigEndian(benchmark::State &s) { PlainRead(s, Layout::Int16BigEndian, false); }
void BM_PlainReadFresh_Int16BigEndian(benchmark::State &s) { PlainRead(s, Layout::Int16BigEndian, true); }
void BM_PlainReadFresh_Float32BigEndian(benchmark::State &s) { PlainRead(s, Layout::Float32BigEndian, true); }
void BM_PlainReadFresh_Packed10(benchmark::State &s) { PlainRead(s, Layout::Packed10, true); }
void BM_Load_Float32BigEndian(benchmark::State &s) { LoadFile(s, Layout::Float32BigEndian); }
void BM_PlainRead_Float32BigEndian(benchmark::State &s) { PlainRead(s, Layout::Float32BigEndian, false); }
void BM_Load_Packed10(benchmark::State &s) { LoadFile(s, Layout::Packed10); }
void BM_PlainRead_Packed10(benchmark::State &s) { PlainRead(s, Layout::Packed10, false); }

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

BENCHMARK(BM_Load_Int16BigEndian)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainRead_Int16BigEndian)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainReadFresh_Int16BigEndian)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Load_Float32BigEndian)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainRead_Float32BigEndian)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainReadFresh_Float32BigEndian)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Load_Packed10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainRead_Packed10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainReadFresh_Packed10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeaderOnly_10MB)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
