/*
 * Precomputes the logarithm of every 16-bit value at construction, so that Lookup only checks its
 * arguments and reads one entry. One pass fills both tables from the same decade figure, scaled by
 * 63.75 or 255.75 channels per decade.
 */
#include "foundation/log_table.h"

#include "platform/notify/notifier.h"

#include <cmath>

namespace {
// 65535 / 10^4: the linear value that is one decade above channel 0.
constexpr double kDecadeBase = 6.5535;
}

tlogtablelookup::tlogtablelookup()
{
    for (int i = 0; i <= 65535; ++i) {
        // The logarithm of 0 is minus infinity and that of 1 to 6 is negative here; neither fits
        // an unsigned channel.
        if (i <= kDecadeBase) {
            m_byteTable[i] = 0;
            m_wordTable[i] = 0;
            continue;
        }
        // For example 6554 gives about 3.00003 decades: byte channel 191 and word channel 767.
        const double decades = std::log10(i / kDecadeBase);
        // Halves go to the even channel (std::nearbyint in the default rounding mode).
        m_byteTable[i] = quint8(std::nearbyint(decades * 63.75));
        m_wordTable[i] = quint16(std::nearbyint(decades * 255.75));
    }
}

int tlogtablelookup::Lookup(int value, int numBits) const
{
    if (value < 0) {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("invalid value passed to logtablelookup.lookup"));
        return 0;
    }
    // Keeps the index inside the 65536 entries.
    if (value > 65535)
        value = 65535;
    if (numBits == 8)
        return m_byteTable[value];
    if (numBits == 10)
        return m_wordTable[value];
    Notifier().Error(QStringLiteral("Error"), QStringLiteral("invalid numbits passed to loglookuptable"));
    return 0;
}
