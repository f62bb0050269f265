#include "foundation/options/option_stream.h"

QByteArray WriteRecordStream(TOptionRecord &, const QString &)
{
    throw EOptionRead(QStringLiteral("not yet"));
}

void ReadRecordStream(const QByteArray &, TOptionRecord &)
{
    throw EOptionRead(QStringLiteral("not yet"));
}
