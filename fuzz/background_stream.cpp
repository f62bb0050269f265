// Backgrounds, with their pictures, come from layout files and the clipboard.
#include "foundation/background.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    buffer.open(QIODevice::ReadOnly);
    tBackround background;
    // Only exceptions of the Exception tree count as a rejected input; another type would leave
    // the function and end the run.
    try {
        ReadComponentStreamInto(buffer, background);
    } catch (const Exception &) {
        return 0;
    }
    QImage canvas(64, 64, QImage::Format_RGB32);
    // Declared after the image so that it is destroyed first; a paint device must outlive its
    // painter.
    QPainter painter(&canvas);
    background.Draw(painter, {0, 0, 64, 64}, 100);
    return 0;
}
