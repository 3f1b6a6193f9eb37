#!/usr/bin/env bash
# Builds the Debian package cardan-shaft into dist/: installs what the build needs, builds,
# and packs the build with CPack. Install it with: sudo apt install ./dist/cardan-shaft_*.deb
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
install_missing_packages
configure_and_build
DIST_DIR=$ROOT/dist
(cd "$BUILD_DIR" && cpack -G DEB -B "$DIST_DIR" >/dev/null)
rm -rf "$DIST_DIR/_CPack_Packages"
ls "$DIST_DIR"/cardan-shaft_*.deb
