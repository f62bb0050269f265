// JPEG pictures come from layout files, the clipboard and picture files chosen by the user.
#include "platform/imaging/jpeg_codec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        const QImage image = DecodeJpeg(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
        if (image.isNull())
            __builtin_trap();
    } catch (const EJpegError &) {
    }
    return 0;
}
