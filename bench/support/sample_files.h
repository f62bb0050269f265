#pragma once

// Generated list-mode data files for the benchmarks that need whole files on disk: FCS 3.0,
// 16-bit integers on a 1024-channel range, the upper half of the parameters logarithmic, and
// two populations per parameter as a stained sample has. Each file has its own seed.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <algorithm>
#include <cmath>
#include <random>

namespace bench
{
// A GUI application for the benchmarks that draw (offscreen), made once.
inline void EnsureApplication(const char *name)
{
    static int argc = 1;
    static char *argv[] = {const_cast<char *>(name), nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication *app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

// The two populations of a file: their means and the share of the upper one.
struct TSampleMix
{
    float lowMean = 280;
    float highMean = 700;
    double highShare = 0.3;
};

inline QByteArray SampleText(int file, int params, qint64 events, qint64 dataStart, qint64 dataEnd)
{
    QByteArray t = "/$BYTEORD/1,2,3,4/$DATATYPE/I/$MODE/L/$FIL/sample" + QByteArray::number(file) +
                   ".fcs/$PAR/" + QByteArray::number(params) + "/$TOT/" + QByteArray::number(events) +
                   "/$BEGINDATA/" + QByteArray::number(dataStart) + "/$ENDDATA/" + QByteArray::number(dataEnd) + "/";
    for (int p = 1; p <= params; ++p) {
        const QByteArray n = QByteArray::number(p);
        t += "$P" + n + "B/16/$P" + n + "R/1024/$P" + n + "N/P" + n + "/$P" + n + "E/" +
             (p > params / 2 ? "4,0" : "0,0") + "/";
    }
    return t;
}

inline QByteArray SampleData(int file, int params, qint64 events, const TSampleMix &mix)
{
    std::mt19937 rng(42 + file);
    std::normal_distribution<float> low(mix.lowMean, 120), high(mix.highMean, 110);
    std::bernoulli_distribution pick(mix.highShare);
    QByteArray data(events * params * 2, '\0');
    char *out = data.data();
    for (qint64 i = 0; i < events * params; ++i) {
        const float v = pick(rng) ? high(rng) : low(rng);
        const int c = std::clamp(int(std::lround(v)), 0, 1023);
        *out++ = char(c & 0xFF);
        *out++ = char(c >> 8);
    }
    return data;
}

inline bool WriteSampleFile(const QString &path, int file, int params, qint64 events, const TSampleMix &mix)
{
    const QByteArray data = SampleData(file, params, events, mix);
    qint64 dataStart = 0;
    QByteArray text;
    // The text's length depends on the offsets it holds: settle them in a few rounds.
    for (int i = 0; i < 3; ++i) {
        text = SampleText(file, params, events, dataStart, dataStart + data.size() - 1);
        dataStart = 58 + text.size();
    }
    const auto field = [](qint64 v) { return QByteArray::number(v).rightJustified(8, ' '); };
    const QByteArray header = "FCS3.0    " + field(58) + field(58 + text.size() - 1) + field(dataStart) +
                              field(dataStart + data.size() - 1) + field(0) + field(0);
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(header + text) == header.size() + text.size() &&
           out.write(data) == data.size();
}
} // namespace bench
