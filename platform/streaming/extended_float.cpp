// Conversion between IEEE doubles and the 80-bit extended format of the component stream,
// by integer arithmetic so that the bytes never depend on the machine's long double.

#include "platform/streaming/component_stream.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr int ExtendedBias = 16383;
constexpr int DoubleBias = 1023;
constexpr quint64 IntegerBit = quint64(1) << 63;

void StoreExtended(bool negative, quint16 exponent, quint64 mantissa, unsigned char out[10])
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<unsigned char>(mantissa >> (8 * i));
    const quint16 signAndExponent = static_cast<quint16>((negative ? 0x8000 : 0) | (exponent & 0x7FFF));
    out[8] = static_cast<unsigned char>(signAndExponent & 0xFF);
    out[9] = static_cast<unsigned char>(signAndExponent >> 8);
}

// mantissa / 2^shift rounded half to even; shift may exceed 63.
quint64 ShiftRightRounded(quint64 mantissa, int shift)
{
    if (shift <= 0)
        return mantissa;
    if (shift > 64)
        return 0;
    const quint64 kept = shift == 64 ? 0 : mantissa >> shift;
    const quint64 half = quint64(1) << (shift - 1);
    const quint64 rest = shift == 64 ? mantissa : mantissa & ((quint64(1) << shift) - 1);
    if (rest > half || (rest == half && (kept & 1)))
        return kept + 1;
    return kept;
}

double Signed(bool negative, double magnitude)
{
    return negative ? -magnitude : magnitude;
}

} // namespace

void DoubleToExtended(double value, unsigned char out[10])
{
    const quint64 bits = std::bit_cast<quint64>(value);
    const bool negative = (bits >> 63) != 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const quint64 fraction = bits & ((quint64(1) << 52) - 1);

    if (exponent == 0x7FF) {
        // Infinity keeps only the integer bit; a NaN is made quiet and keeps its payload.
        const quint64 mantissa = fraction == 0 ? IntegerBit : (IntegerBit | (quint64(1) << 62) | (fraction << 11));
        StoreExtended(negative, 0x7FFF, mantissa, out);
        return;
    }
    if (exponent == 0) {
        if (fraction == 0) {
            StoreExtended(negative, 0, 0, out);
            return;
        }
        // A denormal double is a normal extended number: normalise the fraction.
        const int lead = std::countl_zero(fraction);
        const quint64 mantissa = fraction << lead;
        // value = fraction * 2^-1074 = mantissa * 2^(-1074 - lead) = mantissa * 2^(e - bias - 63)
        const int biased = ExtendedBias + 63 - 1074 - lead;
        StoreExtended(negative, static_cast<quint16>(biased), mantissa, out);
        return;
    }
    const quint64 mantissa = IntegerBit | (fraction << 11);
    StoreExtended(negative, static_cast<quint16>(exponent - DoubleBias + ExtendedBias), mantissa, out);
}

double ExtendedToDouble(const unsigned char in[10])
{
    quint64 mantissa = 0;
    for (int i = 0; i < 8; ++i)
        mantissa |= quint64(in[i]) << (8 * i);
    const quint16 signAndExponent = static_cast<quint16>(in[8] | (in[9] << 8));
    const bool negative = (signAndExponent & 0x8000) != 0;
    const int exponent = signAndExponent & 0x7FFF;

    if (exponent == 0x7FFF) {
        if ((mantissa & ~IntegerBit) == 0)
            return Signed(negative, std::numeric_limits<double>::infinity());
        // A quiet NaN that keeps the top of the payload, so that double -> extended ->
        // double gives back the same NaN.
        const quint64 fraction = ((mantissa >> 11) & ((quint64(1) << 52) - 1)) | (quint64(1) << 51);
        return std::bit_cast<double>((quint64(negative) << 63) | (quint64(0x7FF) << 52) | fraction);
    }
    if (mantissa == 0)
        return Signed(negative, 0.0);

    // value = mantissa * 2^scale; extended denormals use the exponent of 1. Numbers whose
    // integer bit is clear with a non-zero exponent ("unnormals") are taken at face value.
    const int scale = (exponent == 0 ? 1 : exponent) - ExtendedBias - 63;
    const int top = 63 - std::countl_zero(mantissa);   // position of the leading one
    const int leading = top + scale;                    // binary exponent of the value

    if (leading > DoubleBias)
        return Signed(negative, std::numeric_limits<double>::infinity());
    if (leading >= 1 - DoubleBias) {
        // Normal double: keep 53 significant bits. ldexp is exact here (it may overflow to
        // infinity when rounding carried into a new power of two at the top of the range).
        const int shift = top - 52;
        const quint64 rounded = ShiftRightRounded(mantissa, shift);
        return Signed(negative, std::ldexp(static_cast<double>(rounded), scale + std::max(shift, 0)));
    }
    // Denormal double: a whole multiple of 2^-1074.
    const int shift = -1074 - scale;
    const quint64 units = ShiftRightRounded(mantissa, shift);
    const double magnitude = shift >= 0 ? std::ldexp(static_cast<double>(units), -1074)
                                        : std::ldexp(static_cast<double>(mantissa), scale);
    return Signed(negative, magnitude);
}
