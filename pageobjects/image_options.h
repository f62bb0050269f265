#pragma once

// The options of a picture object: whether the picture is kept as a link to its file.

#include "platform/streaming/persistent.h"

class TImageOptions : public IStreamPersistent
{
public:
    bool StoreAsLink = false;

    void SetDefaults() { StoreAsLink = false; }
    // Only from another TImageOptions ("invalid assign to tImageOptions").
    void Assign(const IStreamPersistent &source);

    QString ClassName() const override { return QStringLiteral("TImageOptions"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
};
