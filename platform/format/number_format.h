#pragma once

// Number <-> text conversions and the two integer roundings used throughout the program.
//
// Two different roundings live here, on purpose:
//  - Round (and RoundToDecimals) round half to even on the binary value: Round(2.5) = 2,
//    Round(3.5) = 4, Round(-0.5) = 0. This is what bin counts, channel numbers, colour ramps
//    and statistics use.
//  - FormatFloat, FloatToStr and the other text conversions round the last shown digit half
//    away from zero on the decimal digits of the value (at most 18 significant digits are
//    looked at): FormatFloat("0", 2.5) = "3", FormatFloat("0.0#", 0.125) = "0.13". Note that
//    1.005 is stored as 1.00499999999999989... and so gives "1.0" with "0.0#".
//  A caller that wants "round half to even to D decimals, then show" calls RoundToDecimals
//  first and formats the result.
//
// Every text written here uses "." as the decimal separator (files always get "."); the
// readers accept "." and ",". ToLocaleSeparators turns a written text into the form the user
// interface shows.

#include "platform/error.h"

#include <QLocale>
#include <QString>
#include <cstdint>

// A text that is not a number, or a number outside the range of a double.
CQ_DECLARE_EXCEPTION(EConvertError, Exception);
// A float that has no integer value: NaN, an infinity, or a value outside the 64-bit range.
CQ_DECLARE_EXCEPTION(EInvalidOp, Exception);

// Nearest integer, halves to the even neighbour. Raises EInvalidOp for NaN, infinities and
// results outside the range of std::int64_t.
std::int64_t Round(double value);

// The integer part (toward zero). Raises EInvalidOp like Round.
std::int64_t Trunc(double value);

// value rounded to a multiple of 10^-decimals, halves to even, staying a double: the product
// value * 10^decimals is rounded, then divided again. NaN and infinities pass unchanged;
// decimals below 0 count as 0.
double RoundToDecimals(double value, int decimals);

// Text of value by a picture pattern. Placeholders: '0' a digit that is always written, '#' a
// digit written only when significant (so "#.##" writes 0.5 as ".5" and 0 as an empty text),
// '.' the decimal point (written only when a decimal
// digit follows), ',' anywhere in a section: thousands separators ("," every three integer
// digits). "E+0", "E-0" (or 'e'; one to four '0') switch to scientific notation: the integer
// placeholders before the point take that many leading digits, the exponent follows with
// at least as many digits as there are '0' after the sign; "E+" always writes the sign,
// "E-" only a minus. Text in '...' or "..." and any other character are written as they
// stand. Up to three sections separated by ';': positive;negative;zero. The negative section
// is written without a minus sign (the section holds its own), the zero section is used when
// the value is zero after rounding to the shown decimals. A negative value that rounds to
// zero is written without a minus sign. Values too large for a fixed pattern (more than 18
// integer digits) are written as FloatToStr writes them. NaN and infinities give "NAN",
// "INF", "-INF".
QString FormatFloat(const QString &pattern, double value);

// General format: the shortest text with at most 15 significant digits. Fixed notation when the
// decimal exponent allows it (0.0001 <= |value| < 10^15), otherwise scientific with the
// exponent written without leading zeros or plus sign: 1E-5, 1E15, 1.5E20, -2.25E-7.
// NaN and infinities give "NAN", "INF", "-INF"; negative zero gives "0".
QString FloatToStr(double value);

// General format with a chosen number of significant digits (1 to 18).
QString FloatToStrGeneral(double value, int precision);

QString IntToStr(std::int64_t value);

// Reads a decimal number: optional blanks, a sign, digits with at most one decimal separator
// ("." or ","), an optional exponent (E or e, optional sign, digits), optional blanks. No
// thousands separators, no "NAN"/"INF". Values too small for a double become 0 (or a
// denormal); values too large are an error. StrToFloat raises EConvertError with
// "'<text>' is not a valid floating point value".
double StrToFloat(const QString &text);
bool TryStrToFloat(const QString &text, double &value);

// A text written by the functions above in the user interface's form: '.' becomes the
// locale's decimal point and ',' its group separator.
QString ToLocaleSeparators(const QString &text, const QLocale &locale = QLocale());
