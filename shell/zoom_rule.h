#pragma once

// What the zoom edit of the status bar accepts. A zoom of 0 would make every size on the
// page 0 and divide by zero later, so the edit takes 1 to 500, the zoom dialog's range.

#include <QChar>
#include <QString>
#include <optional>

inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 500;

// The edit's text with every "%" removed and blanks trimmed, as an integer; nullopt when it
// is not one.
std::optional<int> ZoomFromText(const QString &text);
// A zoom the layout may take: an integer of the range.
std::optional<int> AcceptedZoom(const QString &text);
// What typing may add: digits and "%" (backspace and Enter are keys, not characters).
bool IsZoomCharacter(QChar c);
// "150%".
QString ZoomText(int percent);
// The message for a text that is not a zoom.
QString InvalidZoomMessage(const QString &text);
