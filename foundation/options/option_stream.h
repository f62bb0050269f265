#pragma once

#include "foundation/options/option_record.h"

#include <QByteArray>

// An option record as a component stream of its own ("TPF0", class name, object name,
// every published property, the named extras).
QByteArray WriteRecordStream(TOptionRecord &record, const QString &objectName);
// Reads such a stream into the record. The class name must be the record's; a property the
// record does not know, or a value it cannot take, raises EOptionRead.
void ReadRecordStream(const QByteArray &stream, TOptionRecord &record);
