// The "Main Options" stream of a user's configuration file: any bytes must either read or
// raise an Exception, never crash or read out of bounds.
#include "pageobjects/useroptions/user_options.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    buffer.open(QIODevice::ReadOnly);
    TUserOptions options;
    try {
        options.LoadFromStream(buffer);
    } catch (const Exception &) {
    }
    return 0;
}
