#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the pictures
# (scripts/screenshots.sh: Xvfb, the icon theme, SVG icons, fonts, Qt's own
# translations), the tests over the accessibility bus (scripts/atspi_test.sh:
# D-Bus and AT-SPI), the window benchmarks with the accessibility bridge
# (bench/a11ybus.sh: also Python's D-Bus for the screen reader's stand-in)
# and the style checks (clang-format) need and is missing.
# As root it runs apt-get; otherwise it prints the exact line to run and fails.
set -euo pipefail
# shellcheck source=scripts/install_packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/install_packages.sh"

packages=(
  g++ cmake ninja-build pkg-config ccache python3
  qt6-base-dev libqscintilla2-qt6-dev
  libpcre2-dev libicu-dev libpugixml-dev libzip-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  zip unzip
  clang-format
  breeze-icon-theme libqt6svg6 fonts-dejavu-core qt6-translations-l10n
  xvfb xauth x11-utils
  at-spi2-core dbus python3-dbus python3-gi
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

install_packages "The build, the tests and the tools" "${missing[@]}"
