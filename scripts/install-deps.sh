#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the benchmarks need.
# Only missing packages are installed; the package index is refreshed only then.
set -euo pipefail

PACKAGES=(
  # build tools
  cmake ninja-build g++ clang ccache make pkg-config
  # platform
  qt6-base-dev qt6-svg-dev libgl-dev
  libgsf-1-dev libzip-dev libjpeg62-turbo-dev
  libuemf-dev libpugixml-dev
  # data-parallel loops
  libtbb-dev
  fonts-liberation
  # parameter math
  libmuparser-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  libgsf-bin python3-olefile python3-numpy
  # EMF read-back, the presentation and workbook checks through LibreOffice
  libemf2svg-dev libreoffice-impress-nogui libreoffice-calc-nogui poppler-utils unzip
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
