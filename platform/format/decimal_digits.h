#pragma once

// The decimal digits of a finite double as the text conversions see them: at most 18
// significant digits, rounded half away from zero at the last kept digit.

#include <string>

struct DecimalDigits
{
    // Significant digits without leading or trailing zeros; empty for zero.
    std::string digits;
    // The value is 0.d1d2d3... x 10^exponent; 0 for zero.
    int exponent = 0;
    bool negative = false;

    bool IsZero() const { return digits.empty(); }
};

// value (finite) with at most `precision` significant digits (1..18) and at most `decimals`
// digits after the decimal point (pass a large number for no limit). A value that rounds
// away entirely gives zero, keeping its sign in `negative`.
DecimalDigits ToDecimalDigits(double value, int precision, int decimals);

// The decimal exponent of value (finite) before any rounding to fewer than 18 digits.
int DecimalExponent(double value);
