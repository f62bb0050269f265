#include "foundation/stream_clip_container.h"

#include "platform/streaming/raw_io.h"

void tStreamClipContainer::SetStream(QIODevice &source)
{
    source.seek(0);
    m_payload = source.readAll();
}

void tStreamClipContainer::GetStream(QIODevice &target) const
{
    WriteRawBytes(target, m_payload);
}

void tStreamClipContainer::WriteProperties(TWriter &writer)
{
    writer.WriteStringProperty(QStringLiteral("Desc"), Desc);
}

bool tStreamClipContainer::ReadProperty(const QString &name, TReader &reader)
{
    if (name != QLatin1String("Desc"))
        return false;
    Desc = reader.ReadString();
    return true;
}

void tStreamClipContainer::DefineProperties(TFiler &filer)
{
    filer.DefineBinaryProperty(
        QStringLiteral("Real Stream"), [this](QIODevice &in) { m_payload = in.readAll(); },
        [this](QIODevice &out) { WriteRawBytes(out, m_payload); }, true);
    filer.DefineBinaryProperty(
        QStringLiteral("StreamElements"),
        [this](QIODevice &in) {
            const qint32 count = ReadRawInt32(in);
            if (count < 0)
                throw EReadError(QStringLiteral("Invalid element count %1 in clipboard stream").arg(count));
            CheckRawCount(in, count, 1);
            const QByteArray codes = ReadRawBytes(in, count);
            TStreamClassTypeArr elements;
            for (char c : codes) {
                if (uchar(c) > ct_slide)
                    throw EReadError(QStringLiteral("Invalid class code %1 in clipboard stream").arg(uchar(c)));
                elements.append(tStreamClassType(uchar(c)));
            }
            m_elements = elements;
        },
        [this](QIODevice &out) {
            WriteRawInt32(out, qint32(m_elements.size()));
            for (tStreamClassType code : m_elements)
                WriteRawUInt8(out, code);
        },
        true);
}
