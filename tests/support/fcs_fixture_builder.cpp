/*
 * Collects settings through chained setters and turns them into bytes only when Build() or
 * DataSegment() runs, so different settings may be given in any order. Parameter() and Keyword()
 * append, and their call order is the order in the file; the other value setters replace what was
 * set before. Build() encodes the data first, since its length feeds the offsets, then settles
 * TEXT and puts HEADER, TEXT and data together. WriteTo() stores that result in a file.
 */
#include "support/fcs_fixture_builder.h"

#include <QFile>
#include <cmath>
#include <cstring>
#include <stdexcept>

FcsFixtureBuilder &FcsFixtureBuilder::Version(const QByteArray &text) { m_version = text; return *this; }
FcsFixtureBuilder &FcsFixtureBuilder::Delimiter(char delimiter) { m_delimiter = delimiter; return *this; }
FcsFixtureBuilder &FcsFixtureBuilder::DataType(const QString &type) { m_dataType = type; return *this; }
FcsFixtureBuilder &FcsFixtureBuilder::ByteOrder(const QString &order) { m_byteOrder = order; return *this; }
FcsFixtureBuilder &FcsFixtureBuilder::Mode(const QString &mode) { m_mode = mode; return *this; }
FcsFixtureBuilder &FcsFixtureBuilder::LowerCaseNames() { m_lowerCase = true; return *this; }
FcsFixtureBuilder &FcsFixtureBuilder::RawText(const QByteArray &text) { m_rawText = text; return *this; }
FcsFixtureBuilder &FcsFixtureBuilder::RawData(const QByteArray &data) { m_rawData = data; return *this; }
FcsFixtureBuilder &FcsFixtureBuilder::EventCount(const QString &tot) { m_tot = tot; return *this; }
FcsFixtureBuilder &FcsFixtureBuilder::TruncateDataTo(qint64 bytes) { m_truncate = bytes; return *this; }

FcsFixtureBuilder &FcsFixtureBuilder::Parameter(int bits, const QString &range, const QString &amplification)
{
    m_params.push_back({bits, range, amplification});
    return *this;
}

FcsFixtureBuilder &FcsFixtureBuilder::Keyword(const QString &name, const QString &value)
{
    m_extra.emplace_back(name, value);
    return *this;
}

FcsFixtureBuilder &FcsFixtureBuilder::Omit(const QString &name)
{
    // Kept in upper case because Omitted() compares in upper case, so "$tot" and "$TOT" both drop
    // the keyword.
    m_omitted.push_back(name.toUpper());
    return *this;
}

FcsFixtureBuilder &FcsFixtureBuilder::Events(const std::vector<std::vector<double>> &events)
{
    m_events = events;
    return *this;
}

FcsFixtureBuilder &FcsFixtureBuilder::HeaderDataOffsetsZero(bool blank)
{
    m_zeroDataOffsets = blank ? 2 : 1;
    return *this;
}

FcsFixtureBuilder &FcsFixtureBuilder::HeaderOffsets(const QString &textStart, const QString &textEnd,
                                                    const QString &dataStart, const QString &dataEnd)
{
    m_offsets = std::vector<QString>{textStart, textEnd, dataStart, dataEnd};
    return *this;
}

bool FcsFixtureBuilder::Omitted(const QString &name) const
{
    for (const QString &o : m_omitted)
        if (o == name.toUpper())
            return true;
    return false;
}

// One odd width is enough to pack everything: with widths 16 and 10 the 16-bit values go into the
// bit stream too. Without parameters the answer is false.
bool FcsFixtureBuilder::Packed() const
{
    for (const Param &p : m_params)
        if (p.bits != 8 && p.bits != 16 && p.bits != 32)
            return true;
    return false;
}

QByteArray FcsFixtureBuilder::EncodeValue(double value, const Param &param) const
{
    QByteArray out;
    // Floats take four bytes whatever the parameter's bits say. 1.0 is 0x3F800000, written 3F 80
    // 00 00 in big-endian order and 00 00 80 3F otherwise.
    if (m_dataType.startsWith('F', Qt::CaseInsensitive)) {
        const float f = float(value);
        quint32 bits;
        std::memcpy(&bits, &f, 4);
        for (int i = 0; i < 4; ++i)
            out.append(char(bits >> (8 * (BigEndian() ? 3 - i : i))));
        return out;
    }
    // The fraction is cut off. The step through qint64 gives negative values their two's
    // complement bits, as a direct conversion of a negative double to an unsigned type is
    // undefined. At 16 bits 258 becomes 02 01 in little-endian order and 01 02 in big-endian.
    const quint64 v = quint64(qint64(value));
    const int bytes = param.bits / 8;
    for (int i = 0; i < bytes; ++i)
        out.append(char(v >> (8 * (BigEndian() ? bytes - 1 - i : i))));
    return out;
}

QByteArray FcsFixtureBuilder::DataSegment() const
{
    QByteArray data;
    if (m_rawData) {
        data = *m_rawData;
    } else if (Packed()) {
        // The bit position runs on across parameters and events. Two 10-bit parameters with values
        // 1 and 2 set bits 0 and 11, and their 20 bits give the bytes 01 08 00. The byte order
        // setting plays no part here.
        qint64 bit = 0;
        for (const auto &event : m_events) {
            for (std::size_t p = 0; p < m_params.size(); ++p) {
                // An event shorter than the parameter list is filled up with zeros, and surplus
                // values are ignored.
                const quint64 v = quint64(qint64(p < event.size() ? event[p] : 0));
                for (int i = 0; i < m_params[p].bits; ++i, ++bit) {
                    if (data.size() <= bit / 8)
                        data.append('\0');
                    if ((v >> i) & 1)
                        data[bit / 8] = char(data[bit / 8] | (1 << (bit % 8)));
                }
            }
        }
    } else {
        for (const auto &event : m_events)
            for (std::size_t p = 0; p < m_params.size(); ++p)
                data += EncodeValue(p < event.size() ? event[p] : 0, m_params[p]);
    }
    return data;
}

QByteArray FcsFixtureBuilder::Text(qint64 dataStart, qint64 dataEnd) const
{
    if (m_rawText)
        return *m_rawText;
    std::vector<std::pair<QString, QString>> keywords;
    const auto add = [&](const QString &name, const QString &value) {
        // The omission check sees the standard name before it is lowered, so Omit() and
        // LowerCaseNames() can be combined.
        if (!Omitted(name))
            keywords.emplace_back(m_lowerCase ? name.toLower() : name, value);
    };
    add("$BYTEORD", m_byteOrder);
    add("$DATATYPE", m_dataType);
    add("$MODE", m_mode);
    add("$PAR", QString::number(m_params.size()));
    add("$TOT", m_tot ? *m_tot : QString::number(m_events.size()));
    if (m_version.startsWith("FCS3")) {
        add("$BEGINDATA", QString::number(dataStart));
        add("$ENDDATA", QString::number(dataEnd));
    }
    for (std::size_t i = 0; i < m_params.size(); ++i) {
        const QString n = QString::number(i + 1);
        add("$P" + n + "B", QString::number(m_params[i].bits));
        add("$P" + n + "R", m_params[i].range);
        add("$P" + n + "N", "P" + n);
        add("$P" + n + "E", m_params[i].amplification);
    }
    // Extras bypass add(), so neither Omit() nor LowerCaseNames() touches them. An extra named
    // like a standard keyword appears as a second entry unless the standard one is omitted.
    for (const auto &kv : m_extra)
        keywords.push_back(kv);

    const QByteArray delimiter(1, m_delimiter);
    QByteArray text = delimiter;
    for (const auto &[name, value] : keywords) {
        QByteArray v = value.toUtf8();
        // Doubling keeps a delimiter inside a value from ending it: "a/b" is written as "a//b".
        v.replace(delimiter, delimiter + delimiter);
        text += name.toUtf8() + delimiter + v + delimiter;
    }
    return text;
}

QByteArray FcsFixtureBuilder::Build() const
{
    const QByteArray data = DataSegment();
    // The HEADER is 10 bytes of version and six offset fields of 8 bytes, 10 + 48 = 58, so TEXT
    // starts right behind it.
    constexpr qint64 textStart = 58;
    // $BEGINDATA's digits change the TEXT length, which moves the data: settle by iteration.
    qint64 dataStart = 0;
    QByteArray text;
    // If TEXT has 200 bytes with one-digit offsets, the first round puts the data at 258.
    // Three-digit offsets add 4 bytes, so the second gives 262, and the later rounds repeat it.
    for (int round = 0; round < 4; ++round) {
        text = Text(dataStart, dataStart + data.size() - 1);
        dataStart = textStart + text.size();
    }
    // End offsets are inclusive, so an empty data segment ends one byte before its start.
    const qint64 dataEnd = dataStart + data.size() - 1;

    const auto field = [](const QString &v) { return v.rightJustified(8, ' ', true).toLatin1(); };
    QByteArray file = m_version.leftJustified(10, ' ', true);
    if (m_offsets) {
        for (const QString &v : *m_offsets)
            file += field(v);
    } else {
        file += field(QString::number(textStart)) + field(QString::number(textStart + text.size() - 1));
        if (m_zeroDataOffsets == 1)
            file += field("0") + field("0");
        else if (m_zeroDataOffsets == 2)
            file += field("") + field("");
        else
            file += field(QString::number(dataStart)) + field(QString::number(dataEnd));
    }
    // The last pair belongs to the ANALYSIS segment, which is not written.
    file += field("0") + field("0");
    file += text;
    // The cut comes after all offsets are computed, so $ENDDATA also keeps the full length.
    file += m_truncate ? data.left(*m_truncate) : data;
    return file;
}

QString FcsFixtureBuilder::WriteTo(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write fixture " + path.toStdString());
    file.write(Build());
    return path;
}
