#pragma once

// Small text routines shared by the dialogs, the batch runs and the data-file code.

#include "foundation/shared_types.h"
#include "platform/format/number_format.h"

#include <QChar>
#include <QString>
#include <QStringList>

// True when the whole text is a decimal Int32.
bool IsIntegerText(const QString &text);

inline QString IfThenStr(bool flag, const QString &a, const QString &b) { return flag ? a : b; }

// Keeps only the digits and the decimal separator, in order, and reads what is left as a
// decimal number: signs, exponents, units and blanks are dropped ("-1.5E3 mV" gives 1.53).
// Raises EConvertError when nothing usable is left. The separator is the user's locale's
// unless given.
double DigitsToFloat(const QString &text);
double DigitsToFloat(const QString &text, QChar decimalSeparator);

// The two parts of a name=value line (keywords, aliases): the text before its first "=" and
// the text after it. A line without "=" is all name, with an empty value.
QString NameOfLine(const QString &line);
QString ValueOfLine(const QString &line);

// Items joined by one blank.
QString JoinWithBlanks(const QStringList &items);

inline bool IsDigitChar(QChar c) { return c >= u'0' && c <= u'9'; }
inline bool IsUpperLetter(QChar c) { return c >= u'A' && c <= u'Z'; }

// Spreadsheet column letters of a 1-based column number: 1 "A", 26 "Z", 27 "AA", 702 "ZZ".
// Raises Exception for a number beyond 702 (or below 1).
QString intToExcelColumn(int number);

// A1-style reference: one or two capital letters followed by digits ("A1", "AB12"); a
// two-character text must end in a digit.
bool IsCellReference(const QString &text);

// The first (last) unbroken run of digits of the text, "0" when it has none.
QString FirstNumberIn(const QString &text);
QString LastNumberIn(const QString &text);

// The skeleton with its first "#" replaced by the number; without "#" the number goes in
// front of the whole skeleton.
QString ReplaceIterationMark(const QString &skeleton, int number);

// Splits at blanks; returns the number of words and the first of the longest ones.
int LongestWordOf(const QString &text, QString &longest);

// Appends "." + extension when the name is not empty and has no extension of its own.
void AddExtensionIfNone(QString &name, const QString &extension);

// Scale kind from a parameter's amplification keyword ($PnE) by its first character.
Tscale ScaleFromPnE(const QString &text);
