#pragma once

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

namespace chart {
class TChart;
}

// The family of Liberation Sans, loaded from its file once, so that text renders the same
// on every machine.
QString TestFontFamily();
// Gives every font of the chart the test family at the given point size.
void UseTestFonts(chart::TChart &chart, int pointSize = 8);

// Compares an image with tests/chart/golden/<name>.png: same size, and at most a small
// share of pixels whose channels differ by more than a small tolerance. With the
// environment variable CQ_REGENERATE_GOLDENS=1 the golden is written instead.
// On a mismatch the image is saved as <name>.actual.png in the working folder.
::testing::AssertionResult MatchesGolden(const QImage &image, const QString &name);

// Pixels whose channels differ by more than tolerance.
int DifferentPixels(const QImage &a, const QImage &b, int tolerance);
