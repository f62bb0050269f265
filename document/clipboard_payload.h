#pragma once

// The layout's own clipboard format: the component stream of a tStreamClipContainer under
// the MIME type "application/x-cytoquill-objects". Any program can put that type on the
// clipboard, so a payload is checked whole before anything of it is used.

#include "foundation/shared_types.h"

#include <QByteArray>
#include <QString>

class QMimeData;

inline constexpr char kObjectsMimeType[] = "application/x-cytoquill-objects";
// Larger payloads are refused before they are parsed.
inline constexpr qint64 kMaxClipboardPayload = qint64(256) * 1024 * 1024;

struct TClipboardPayload
{
    QString Desc;
    TStreamClassTypeArr Elements;
    QByteArray Stream; // the object list stream
};

// The component stream of a tStreamClipContainer holding the three.
QByteArray EncodeClipboardPayload(const QString &desc, const TStreamClassTypeArr &elements, const QByteArray &stream);

// Reads a payload. Only a tStreamClipContainer is created; every element code must be 1..15,
// or a single 16 (a page); for objects the object list must start with as many elements as
// the code list has. Raises EReadError otherwise.
TClipboardPayload DecodeClipboardPayload(const QByteArray &bytes);

// The payload of mime data when it carries our type within the size limit; false otherwise.
bool ClipboardPayloadOf(const QMimeData *data, QByteArray &bytes);
