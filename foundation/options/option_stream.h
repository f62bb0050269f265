#pragma once

#include "foundation/options/option_record.h"

#include <QByteArray>
#include <QString>
#include <memory>

class IStreamPersistent;

// An option record as a component stream of its own ("TPF0", class name, object name,
// every published property, the named extras).
QByteArray WriteRecordStream(TOptionRecord &record, const QString &objectName);
// Reads such a stream into the record. The class name must be the record's; a property the
// record does not know, or a value it cannot take, raises EOptionRead; a damaged stream
// raises the stream's EReadError. On failure the record may be half-read: read into a fresh
// record and Assign it when the read succeeded.
void ReadRecordStream(const QByteArray &stream, TOptionRecord &record);

// The record as a persistent object of the component stream, for owners that write it
// inside a stream of their own. Every published property is written, also one that equals
// its default, so that what is read back is what was saved and never a creation value.
std::unique_ptr<IStreamPersistent> RecordPersistent(TOptionRecord &record, const QString &objectName = {});
