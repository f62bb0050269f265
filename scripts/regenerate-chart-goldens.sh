#!/usr/bin/env bash
# Rewrites the chart's golden images (tests/chart/golden/*.png) from the current engine.
# Look at every changed image before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build/ci}
cmake --build "$BUILD" --target test_chart
CQ_REGENERATE_GOLDENS=1 QT_QPA_PLATFORM=offscreen "$BUILD/tests/chart/test_chart" \
  --gtest_filter='Scenes/Golden.RendersAsTheCommittedImage/*'
git status --short tests/chart/golden
