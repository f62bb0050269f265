#include "platform/format/decimal_digits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kMaxDigits = 18;

// 18 significant digits of |value| (> 0) and the exponent in the 0.ddd form. The C library
// prints the exact binary value correctly rounded, so this is the first of the two roundings.
DecimalDigits EighteenDigits(double value)
{
    DecimalDigits d;
    d.negative = std::signbit(value);
    if (value == 0.0)
        return d;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*e", kMaxDigits - 1, std::fabs(value));
    // buf is "d.ddddddddddddddddde[+-]xx"
    d.digits.push_back(buf[0]);
    const char *p = buf + 2;
    while (*p != 'e')
        d.digits.push_back(*p++);
    d.exponent = std::atoi(p + 1) + 1;
    return d;
}

void StripTrailingZeros(std::string &digits)
{
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
}

// Keeps the first `keep` digits, rounding half away from zero on the digit that follows.
void RoundAt(DecimalDigits &d, int keep)
{
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    StripTrailingZeros(d.digits);
    if (d.digits.empty())
        d.exponent = 0;
}

} // namespace

DecimalDigits ToDecimalDigits(double value, int precision, int decimals)
{
    DecimalDigits d = EighteenDigits(value);
    StripTrailingZeros(d.digits);
    if (d.IsZero())
        return d;
    precision = std::clamp(precision, 1, kMaxDigits);
    decimals = std::clamp(decimals, 0, 100000);
    RoundAt(d, std::min(precision, d.exponent + decimals));
    return d;
}

int DecimalExponent(double value)
{
    return EighteenDigits(value).exponent;
}
