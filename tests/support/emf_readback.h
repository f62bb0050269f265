#pragma once

// Enhanced metafiles read back through an independent reader: libemf2svg turns the file into
// SVG, which QSvgRenderer draws.

#include <QByteArray>
#include <QImage>
#include <QSize>

// The SVG text of the metafile drawn into a frame of that size; a refusal of the reader is a
// test failure (and gives what it returned).
QByteArray EmfToSvg(const QByteArray &emf, const QSize &size);
// The metafile drawn through its SVG onto white at that size.
QImage DrawEmfThroughSvg(const QByteArray &emf, const QSize &size);
