#!/usr/bin/env bash
# Rewrites the golden images of the chart engine (tests/chart/golden/*.png) and of the plots
# (tests/pageobjects/golden/*.png) from the current code. Look at every changed image before
# committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build/ci}
cmake --build "$BUILD" --target test_chart test_pageobjects
CQ_REGENERATE_GOLDENS=1 QT_QPA_PLATFORM=offscreen "$BUILD/tests/chart/test_chart" \
  --gtest_filter='Scenes/Golden.RendersAsTheCommittedImage/*'
CQ_REGENERATE_GOLDENS=1 QT_QPA_PLATFORM=offscreen "$BUILD/tests/pageobjects/test_pageobjects" \
  --gtest_filter='PlotGolden.*'
git status --short tests/chart/golden tests/pageobjects/golden
