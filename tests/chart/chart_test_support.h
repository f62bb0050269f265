#pragma once

#include "support/image_compare.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

namespace chart {
class TChart;
}

// Gives every font of the chart the test family at the given point size.
void UseTestFonts(chart::TChart &chart, int pointSize = 8);

// Compares an image with tests/chart/golden/<name>.png within the rendering tolerance
// (support/image_compare.h). With the environment variable CQ_REGENERATE_GOLDENS=1 the
// golden is written instead. On a mismatch the image is saved as <name>.actual.png in the
// working folder.
::testing::AssertionResult MatchesGolden(const QImage &image, const QString &name);
