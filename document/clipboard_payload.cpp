/*
 * Wraps copied objects in a carrier for the clipboard and unwraps them again. Decoding tests the
 * size first, then that the stream holds the carrier, then the element codes and their number
 * against the object list. It raises at the first mismatch, so a caller gets a payload that passed
 * these checks or none.
 */
#include "document/clipboard_payload.h"

#include "foundation/stream_clip_container.h"
#include "platform/streaming/class_registry.h"
#include "platform/streaming/raw_io.h"

#include <QBuffer>
#include <QMimeData>

namespace
{
// The clipboard creates nothing but its carrier.
const TClassRegistry &ClipboardClasses()
{
    static const TClassRegistry registry = [] {
        TClassRegistry r;
        r.Register<tStreamClipContainer>(QStringLiteral("tStreamClipContainer"));
        return r;
    }();
    return registry;
}

void CheckElements(const TStreamClassTypeArr &elements, const QByteArray &stream)
{
    for (tStreamClassType code : elements) {
        // A page alone in the list skips the count check below; a 16 beside other codes falls
        // through to the range test and is refused.
        if (code == ct_slide && elements.size() == 1)
            return;
        if (code < 1 || code > 15)
            throw EReadError(QStringLiteral("Invalid class code %1 in clipboard stream").arg(int(code)));
    }
    if (elements.isEmpty())
        return;
    QBuffer in;
    in.setData(stream);
    in.open(QIODevice::ReadOnly);
    // The length test keeps ReadRawInt32 from running on fewer than four bytes. Two codes with a
    // stream that counts 3 objects raise here.
    if (in.size() < 4 || ReadRawInt32(in) != elements.size())
        throw EReadError(QStringLiteral("The clipboard's element list does not match its objects"));
}
} // namespace

QByteArray EncodeClipboardPayload(const QString &desc, const TStreamClassTypeArr &elements, const QByteArray &stream)
{
    tStreamClipContainer clip;
    clip.Desc = desc;
    clip.SetElements(elements);
    QBuffer source;
    source.setData(stream);
    source.open(QIODevice::ReadOnly);
    clip.SetStream(source);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    WriteComponentStream(out, clip);
    return out.data();
}

TClipboardPayload DecodeClipboardPayload(const QByteArray &bytes)
{
    if (bytes.size() > kMaxClipboardPayload)
        throw EReadError(QStringLiteral("The clipboard's content is too large"));
    std::unique_ptr<IStreamPersistent> read = ReadComponentStream(bytes, ClipboardClasses());
    auto *clip = dynamic_cast<tStreamClipContainer *>(read.get());
    if (!clip)
        throw EReadError(QStringLiteral("The clipboard does not hold layout objects"));
    TClipboardPayload payload{clip->Desc, clip->GetElements(), clip->Payload()};
    CheckElements(payload.Elements, payload.Stream);
    return payload;
}

bool ClipboardPayloadOf(const QMimeData *data, QByteArray &bytes)
{
    const QString type = QString::fromLatin1(kObjectsMimeType);
    if (!data || !data->hasFormat(type))
        return false;
    bytes = data->data(type);
    // When the payload is too large, bytes has been filled all the same; only the result tells
    // whether it may be used.
    return bytes.size() <= kMaxClipboardPayload;
}
