// 4Quor (".d8") and 6Quor (".d16") files, the raw exports of this program: no header,
// 4Quor one byte per parameter and a byte 1 after each event, 6Quor one 16-bit little-endian
// word per parameter. Neither records anything else, so the keywords are made up here.

#include "fcsdata/fcs_file.h"

#include "platform/notify/notifier.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The smallest count c for which the file is whole events of c bytes and a separator 1.
int QuorParamCount(const QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    // The bytes 5 9 1 7 2 1 show the search: c = 1 divides the size but finds 9 where a separator
    // should be, while c = 2 finds 1 at positions 2 and 5 and is returned.
    for (qsizetype c = 1; c < size; ++c) {
        if (size % (c + 1) != 0)
            continue;
        bool separators = true;
        for (qsizetype at = c; at < size && separators; at += c + 1)
            separators = bytes[at] == 1;
        if (separators)
            return int(c);
    }
    // Also reached by files of no or one byte, for which the loop never runs; the caller takes 0
    // as not valid.
    return 0;
}

// Both loaders call this before they allocate Values, so ClearData runs ahead of the new matrix
// and not after it is filled.
void FillQuorKeywords(Tfcs &fcs, const QString &path, qint32 params, qint32 events, qint32 bits, qint32 range)
{
    QStringList keywords;
    keywords << QStringLiteral("$PAR=%1").arg(params) << QStringLiteral("$TOT=%1").arg(events);
    for (qint32 n = 1; n <= params; ++n)
        keywords << QStringLiteral("$P%1B=%2").arg(n).arg(bits) << QStringLiteral("$P%1R=%2").arg(n).arg(range);
    fcs.SetKeywords(keywords);
    fcs.ParamCount = params;
    fcs.EventCount = events;
    fcs.Mode = fm_List;
    fcs.FileName = path;
    fcs.ClearData();
    int k = 0;
    // Finds the smallest k with 2^k at least range: 256 gives 8, 1024 gives 10.
    while ((qint32(1) << k) < range)
        ++k;
    for (qint32 n = 0; n < params; ++n) {
        auto parm = std::make_unique<TFCSDataParm>();
        parm->RangeBits = k;
        parm->Bits = bits;
        parm->Count = events;
        parm->Scale = scl_unknown;
        fcs.Parameters.Add(std::move(parm));
    }
    fcs.UpdateRanges();
    fcs.UpdateScales();
}

// Returns false so that a caller can report and leave in one statement.
bool Fail(const QString &text)
{
    Notifier().Error(QStringLiteral("Error"), text);
    return false;
}

bool Load4Quor(Tfcs &fcs, const QString &path, const QByteArray &bytes)
{
    const int params = QuorParamCount(bytes);
    if (params == 0)
        return Fail(path + QStringLiteral(" is not a valid 4Quor file"));
    // The count fits a qint32 because LoadQuor refuses larger files beforehand.
    const qint32 events = qint32(bytes.size() / (params + 1));
    FillQuorKeywords(fcs, path, params, events, 8, 256);
    fcs.Values.AllocateForOverwrite(events, params, sw_8);
    // The stride of params + 1 steps over the separator. The quint8 cast matters where char is
    // signed: byte 200 would otherwise become -56.
    for (qint32 e = 0; e < events; ++e)
        for (qint32 p = 0; p < params; ++p)
            fcs.Values.Set(e, p, quint8(bytes[qsizetype(e) * (params + 1) + p]));
    fcs.CalcAllGateValues();
    return true;
}

bool Load6Quor(Tfcs &fcs, const QString &path, const QByteArray &bytes, const TQuorParamCountPrompt &ask)
{
    int params = 0;
    // Without a prompt, or when it is declined, the load ends with no message.
    if (!ask || !ask(path, bytes.size(), params))
        return false;
    // Testing params first keeps the remainder from dividing by zero. With 3 parameters an event
    // takes 6 bytes, so 24 bytes are 4 events.
    if (params < 1 || bytes.isEmpty() || bytes.size() % (2 * qsizetype(params)) != 0)
        return Fail(QStringLiteral("The length of %1 is not a whole number of events of %2 parameters")
                        .arg(path)
                        .arg(params));
    const qint32 events = qint32(bytes.size() / (2 * qsizetype(params)));
    // The low byte comes first: 0x34 0x12 gives 0x1234.
    const auto word = [&](qsizetype i) { return quint16(quint8(bytes[2 * i]) | quint8(bytes[2 * i + 1]) << 8); };
    // Grows to the smallest power of two, from 256 up, that exceeds every word: a largest value of
    // 1000 gives 1024. A word of 65535 gives 65536, which needs more than 16 bits.
    qint32 range = 256;
    for (qsizetype i = 0; i < bytes.size() / 2; ++i)
        while (word(i) >= range)
            range *= 2;
    FillQuorKeywords(fcs, path, params, events, 16, range);
    // A range of 256 means every word is below 256, so one byte per value holds them although $PnB
    // says 16.
    fcs.Values.AllocateForOverwrite(events, params, range <= 256 ? sw_8 : sw_16);
    for (qint32 e = 0; e < events; ++e)
        for (qint32 p = 0; p < params; ++p)
            fcs.Values.Set(e, p, word(qsizetype(e) * params + p));
    fcs.CalcAllGateValues();
    return true;
}

} // namespace

bool Tfcs::LoadQuor(const QString &path, const QString &tag, const TQuorParamCountPrompt &askParamCount)
{
    if (tag.compare(QLatin1String("5QUOR"), Qt::CaseInsensitive) == 0)
        return Fail(QStringLiteral("5Quor files are not supported"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(path + QStringLiteral("\n\rDoes not exists!"));
    // Checked before reading, so an oversized file is refused without being loaded.
    if (file.size() > std::numeric_limits<qint32>::max() || file.size() > LoadMemoryLimit() / 4)
        return Fail(QStringLiteral("Not enough memory to load ") + QFileInfo(path).fileName());
    try {
        const QByteArray bytes = file.readAll();
        if (tag.compare(QLatin1String("4QUOR"), Qt::CaseInsensitive) == 0)
            return Load4Quor(*this, path, bytes);
        if (tag.compare(QLatin1String("6QUOR"), Qt::CaseInsensitive) == 0)
            return Load6Quor(*this, path, bytes, askParamCount);
    } catch (const std::bad_alloc &) {
        // Turns a failed allocation into a message and false, as for the other failures.
        ClearData();
        return Fail(QStringLiteral("Not enough memory to load ") + QFileInfo(path).fileName());
    }
    return Fail(tag + QStringLiteral(" is not a known raw data format"));
}
