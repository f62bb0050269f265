#pragma once

// Carries an object stream through the clipboard: the payload bytes and the class code of
// each top-level element in it.
//
// Component stream: published Desc, then the binary extras "Real Stream" (the payload) and
// "StreamElements" (Int32 element count, then one byte per element).

#include "foundation/shared_types.h"
#include "platform/streaming/persistent.h"

#include <QByteArray>
#include <QIODevice>

class tStreamClipContainer : public IStreamPersistent
{
public:
    QString Desc; // what was copied, e.g. "page"

    void SetElements(const TStreamClassTypeArr &codes) { m_elements = codes; }
    TStreamClassTypeArr GetElements() const { return m_elements; }
    // Copies all of source, from its start, into the payload.
    void SetStream(QIODevice &source);
    // Appends the whole payload to target.
    void GetStream(QIODevice &target) const;
    const QByteArray &Payload() const { return m_payload; }

    QString ClassName() const override { return QStringLiteral("tStreamClipContainer"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    void DefineProperties(TFiler &filer) override;

private:
    QByteArray m_payload;
    TStreamClassTypeArr m_elements;
};
