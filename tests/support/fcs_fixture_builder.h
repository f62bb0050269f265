#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// Builds small FCS files byte by byte for reader tests, independently of the program's
// writer. Defaults: "FCS3.0", delimiter '/', list mode, integer data, little-endian
// ("1,2,3,4"), TEXT at byte 58 followed by DATA. Every standard keyword ($BYTEORD, $DATATYPE,
// $MODE, $PAR, $TOT, $PnB, $PnR, $PnN, $PnE, and $BEGINDATA/$ENDDATA for FCS 3.0) is written
// from the settings unless omitted; values are written with doubled delimiters.
//
//   QByteArray file = FcsFixtureBuilder()
//       .ByteOrder("4,3,2,1")
//       .Parameter(16, "1024")
//       .Parameter(16, "1024")
//       .Events({{1, 2}, {3, 4}})
//       .Build();
class FcsFixtureBuilder
{
public:
    // The first 10 bytes: the text padded with blanks (or cut) to 10 bytes, e.g. "FCS2.0".
    FcsFixtureBuilder &Version(const QByteArray &text);
    FcsFixtureBuilder &Delimiter(char delimiter);
    // "I" (integer), "F" (single float) or anything else written as it stands.
    FcsFixtureBuilder &DataType(const QString &type);
    // "1,2,3,4" or "4,3,2,1" choose how Events() are encoded; other values are only written.
    FcsFixtureBuilder &ByteOrder(const QString &order);
    FcsFixtureBuilder &Mode(const QString &mode);
    // One parameter: $PnB and $PnR as texts, so that bad values can be written too.
    FcsFixtureBuilder &Parameter(int bits, const QString &range, const QString &amplification = "0,0");
    // An extra keyword after the standard ones, written as given (name case kept).
    FcsFixtureBuilder &Keyword(const QString &name, const QString &value);
    // Leaves a standard keyword out ("$PAR", "$TOT", "$BYTEORD", "$DATATYPE", "$P1B", ...).
    FcsFixtureBuilder &Omit(const QString &name);
    // Writes standard keyword names in lower case.
    FcsFixtureBuilder &LowerCaseNames();
    // The whole TEXT segment verbatim (first byte the delimiter); keywords are then not written.
    FcsFixtureBuilder &RawText(const QByteArray &text);

    // Event values in parameter order. Integers are encoded at each parameter's byte width in
    // the chosen byte order; floats as singles; when any $PnB is not 8, 16 or 32 all values
    // are packed into one little-endian bit stream (bit 0 of a value first, no padding).
    FcsFixtureBuilder &Events(const std::vector<std::vector<double>> &events);
    // The data segment verbatim (then Events() is ignored); $TOT still counts Events() unless
    // set with Keyword or EventCount.
    FcsFixtureBuilder &RawData(const QByteArray &data);
    // $TOT to write instead of the number of events.
    FcsFixtureBuilder &EventCount(const QString &tot);
    // Cuts the data segment to its first n bytes (the HEADER still claims the whole).
    FcsFixtureBuilder &TruncateDataTo(qint64 bytes);
    // Writes 0 into the HEADER's DATA fields (data beyond 99,999,999 bytes), or blanks.
    FcsFixtureBuilder &HeaderDataOffsetsZero(bool blank = false);
    // Overrides the HEADER's four offsets (TEXT start, TEXT end, DATA start, DATA end) as texts.
    FcsFixtureBuilder &HeaderOffsets(const QString &textStart, const QString &textEnd, const QString &dataStart,
                                     const QString &dataEnd);

    QByteArray Build() const;
    // Writes Build() to the path; returns the path.
    QString WriteTo(const QString &path) const;

    // The encoded data segment alone.
    QByteArray DataSegment() const;

private:
    struct Param
    {
        int bits;
        QString range;
        QString amplification;
    };
    QByteArray Text(qint64 dataStart, qint64 dataEnd) const;
    QByteArray EncodeValue(double value, const Param &param) const;
    bool Packed() const;
    bool BigEndian() const { return m_byteOrder == "4,3,2,1"; }
    bool Omitted(const QString &name) const;

    QByteArray m_version = "FCS3.0";
    char m_delimiter = '/';
    QString m_dataType = "I";
    QString m_byteOrder = "1,2,3,4";
    QString m_mode = "L";
    std::vector<Param> m_params;
    std::vector<std::pair<QString, QString>> m_extra;
    std::vector<QString> m_omitted;
    bool m_lowerCase = false;
    std::optional<QByteArray> m_rawText;
    std::vector<std::vector<double>> m_events;
    std::optional<QByteArray> m_rawData;
    std::optional<QString> m_tot;
    std::optional<qint64> m_truncate;
    int m_zeroDataOffsets = 0; // 1 zero, 2 blank
    std::optional<std::vector<QString>> m_offsets;
};
