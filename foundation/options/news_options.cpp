/*
 * Sets up, stores and copies the newsgroup model held in m_news. For storage the visitor receives
 * two functions: EncodeNews puts a version number before the model's record stream, and DecodeNews
 * skips that number and reads the rest.
 */
#include "foundation/options/news_options.h"

#include "foundation/options/option_stream.h"
#include "platform/settings/settings.h"

#include <QBuffer>
#include <QDataStream>

const QString tNewsOptions::kDefaultServer = QStringLiteral("news.marrowby.invalid");
const QString tNewsOptions::kDefaultGroup = QStringLiteral("marrowby.cytoquill.support");

void tNewsOptions::SetDefaults()
{
    // The forum's server and group can move; the settings may name others.
    const Settings settings;
    // Runs first so that the model's defaults do not undo the values set below.
    m_news.SetDefaults();
    m_news.SetUpdateInterval(5);
    m_news.AddHost(settings.ReadString(QStringLiteral("news"), QStringLiteral("server"), kDefaultServer), true);
    m_news.SetCurrentGroup(settings.ReadString(QStringLiteral("news"), QStringLiteral("group"), kDefaultGroup));
}

namespace {

constexpr qint32 kNewsStreamVersion = 2;

QByteArray EncodeNews(tEZNews &news)
{
    QByteArray out;
    QDataStream ds(&out, QIODevice::WriteOnly);
    // QDataStream is big-endian by default; with this the version 2 is stored as 02 00 00 00.
    ds.setByteOrder(QDataStream::LittleEndian);
    ds << kNewsStreamVersion;
    // Appended behind the stream's back, so ds must write nothing more: its position is still 4.
    out.append(WriteRecordStream(news, QString()));
    return out;
}

void DecodeNews(const QByteArray &data, tEZNews &news)
{
    if (data.size() < 4)
        throw EOptionRead(QStringLiteral("The news settings are truncated"));
    // The version is not checked: every version so far has the same layout.
    tEZNews read;
    // Reads into a separate model, so a failure leaves news unchanged.
    ReadRecordStream(data.mid(4), read);
    news.Assign(read);
}

} // namespace

void tNewsOptions::VisitProperties(TPropertyVisitor &v)
{
    // Both functions capture this and must not be called after the record is gone.
    v.ExtraBinary("eznews", [this] { return EncodeNews(m_news); },
                  [this](const QByteArray &data) { DecodeNews(data, m_news); });
}

void tNewsOptions::Assign(const TOptionRecord &source)
{
    m_news.Assign(AssignSource<tNewsOptions>(source, "Invalid assign to tNewsOptions").m_news);
}
