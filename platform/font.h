#pragma once

#include <QFont>
#include <QString>

// A font as stored in option records and layouts: the five values the component stream
// keeps (character set, colour, height, name, style). Height follows the stored
// convention: negative is the character height in pixels at 96 pixels per inch, so that
// a stored size means the same on every screen.
enum TFontStyle : quint8 { fsBold, fsItalic, fsUnderline, fsStrikeOut };

class TFont
{
public:
    static constexpr int kPixelsPerInch = 96;
    static constexpr qint32 kDefaultCharset = 1;

    qint32 Charset = kDefaultCharset;
    qint32 Color = 0;                    // 0x00BBGGRR
    qint32 Height = -11;                 // 8 points
    QString Name = QStringLiteral("Arial");
    quint8 Style = 0;                    // bit n set = TFontStyle n

    // Point size, rounded as the stored height converts (half away from zero).
    int Size() const;
    void SetSize(int points);
    bool HasStyle(TFontStyle s) const { return Style & (1u << s); }
    void SetStyle(TFontStyle s, bool on);

    // The Qt font to draw with; fontconfig resolves "Arial" to a metric-compatible face.
    QFont ToQFont() const;

    bool operator==(const TFont &) const = default;
};
