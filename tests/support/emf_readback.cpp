/*
 * Converts a metafile to SVG in memory, then renders that text into an image; a failure at either
 * stage is recorded without stopping the function.
 */
#include "support/emf_readback.h"

#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <cstdlib>

extern "C" {
#include <emf2svg.h>
}

QByteArray EmfToSvg(const QByteArray &emf, const QSize &size)
{
    // Calling data() on this copy detaches it, so the caller's bytes stay untouched.
    QByteArray input = emf;
    char nameSpace[] = "";
    generatorOptions options{};
    options.nameSpace = nameSpace;
    options.svgDelimiter = true;
    options.imgWidth = size.width();
    options.imgHeight = size.height();
    char *out = nullptr;
    size_t length = 0;
    const int ok = emf2svg(input.data(), size_t(input.size()), &out, &length, &options);
    QByteArray svg = out ? QByteArray(out, qsizetype(length)) : QByteArray();
    // The bytes were copied above, and freeing null is harmless.
    std::free(out);
    EXPECT_EQ(ok, 1) << "libemf2svg refused the metafile";
    return svg;
}

QImage DrawEmfThroughSvg(const QByteArray &emf, const QSize &size)
{
    QSvgRenderer renderer(EmfToSvg(emf, size));
    EXPECT_TRUE(renderer.isValid());
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    return image;
}
