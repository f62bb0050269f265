#pragma once

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

// The family of Liberation Sans, loaded from its file once, so that text renders the same
// on every machine. Needs a GUI application.
QString TestFontFamily();

// Pixels whose channels differ by more than tolerance.
int DifferentPixels(const QImage &a, const QImage &b, int tolerance);

// The tolerance of the rendering goldens: same size, and at most 0.5 % of the pixels with a
// channel more than 40 apart (text rasterising shifts a few glyph edges between library
// versions). On a mismatch actual is saved as <dumpName>.actual.png in the working folder.
::testing::AssertionResult MatchesWithinRenderingTolerance(const QImage &actual, const QImage &expected,
                                                           const QString &dumpName);

// Compares an image with the golden picture file within the rendering tolerance. With the
// environment variable CQ_REGENERATE_GOLDENS=1 the golden is written instead. On a mismatch
// the image is saved as <dumpName>.actual.png in the working folder.
::testing::AssertionResult MatchesGoldenFile(const QImage &image, const QString &goldenPath, const QString &dumpName);
