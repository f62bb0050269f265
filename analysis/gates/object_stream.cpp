/*
 * Puts a version number in front of an object's component stream. Both readers must consume that
 * number first, or the component reader would start four bytes early; the value itself is dropped.
 */
#include "analysis/gates/object_stream.h"

#include "platform/streaming/raw_io.h"

namespace
{
constexpr qint32 kObjectStreamVersion = 2;
} // namespace

void WriteObjectStream(QIODevice &stream, IStreamPersistent &object)
{
    WriteRawInt32(stream, kObjectStreamVersion);
    WriteComponentStream(stream, object);
}

void ReadObjectStreamInto(QIODevice &stream, IStreamPersistent &object)
{
    ReadRawInt32(stream);
    ReadComponentStreamInto(stream, object);
}

std::unique_ptr<IStreamPersistent> ReadObjectStream(QIODevice &stream, const TClassRegistry &classes)
{
    ReadRawInt32(stream);
    return ReadComponentStream(stream, classes);
}
