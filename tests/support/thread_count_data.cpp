/*
 * Generates events of six 16-bit values from a fixed seed and has the fixture builder wrap them as
 * an FCS file, which is kept for later calls. The order of the random draws is part of the data:
 * one draw more or less changes all values after it.
 */
#include "support/thread_count_data.h"

#include "support/fcs_fixture_builder.h"
#include "support/test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{

// splitmix64: a fast generator whose numbers do not depend on the library.
struct TRandom
{
    uint64_t state;
    uint64_t Next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Roughly normal: the sum of four uniform numbers.
    double Cluster(double mean, double spread)
    {
        double sum = 0;
        // The shift leaves 53 bits, which the factor scales to numbers from 0 up to but not
        // including 1.
        for (int i = 0; i < 4; ++i)
            sum += double(Next() >> 11) * 0x1.0p-53;
        // Four such numbers have mean 2 and standard deviation about 0.577; times 1.7 that is
        // about 0.98, so spread is nearly the standard deviation.
        return mean + (sum - 2.0) * spread * 1.7;
    }
};

QByteArray Build()
{
    const int ranges[6] = {1024, 1024, 1024, 65536, 256, 4096};
    // Left uninitialized because the loops below write all 36,000,000 bytes.
    QByteArray data(qsizetype(kGeneratedEvents) * 6 * 2, Qt::Uninitialized);
    auto *out = reinterpret_cast<uint8_t *>(data.data());
    TRandom random{21};
    for (int e = 0; e < kGeneratedEvents; ++e) {
        const bool high = random.Next() % 5 < 2;
        for (int p = 0; p < 6; ++p) {
            const double share = high ? 0.68 : 0.3;
            const double v = random.Cluster(ranges[p] * share, ranges[p] * 0.12);
            // Tails are cut to the parameter's range, at most 65535 here, so the cast to 16 bits
            // loses nothing.
            const uint16_t c = uint16_t(std::clamp(std::lround(v), 0L, long(ranges[p] - 1)));
            *out++ = uint8_t(c & 0xFF);
            *out++ = uint8_t(c >> 8);
        }
    }
    FcsFixtureBuilder builder;
    // These ranges must match the ranges array above, in the same order.
    builder.Parameter(16, "1024").Parameter(16, "1024").Parameter(16, "1024", "4,1").Parameter(16, "65536")
        .Parameter(16, "256").Parameter(16, "4096", "3,1");
    return builder.EventCount(QString::number(kGeneratedEvents)).RawData(data).Build();
}

} // namespace

const QByteArray &GeneratedFcsBytes()
{
    static const QByteArray bytes = Build();
    return bytes;
}

QStringList RealFcsFiles()
{
    QStringList paths;
    for (const char *name : {"flowcal__Data001.fcs", "fcsparser__Fortessa_FCS3.0.fcs", "fcsparser__MACSQuant_FCS2.0.fcs",
                             "cytoflow__Beckman_Coulter_-_Cyan.fcs", "controls/060909.001"})
        paths << TestDataPath(QStringLiteral("fcs/") + QLatin1String(name));
    return paths;
}
