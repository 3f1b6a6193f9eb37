#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the core and catalogue suites,
# and the window and picture tests on a virtual X display. Then the core suite again
# under the address and undefined-behaviour sanitizers.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
install_missing_packages
configure_and_build
prepare_program_dir

echo "== Tests"
(cd "$BUILD_DIR" && xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --output-on-failure -j "$(nproc)")

echo "== Tests under sanitizers (core and catalogue)"
SANITIZE_DIR="$BUILD_DIR-sanitize"
cmake -S "$ROOT" -B "$SANITIZE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCARDAN_WITH_GUI=OFF -DCARDAN_SANITIZE=ON >/dev/null
cmake --build "$SANITIZE_DIR" -j "$(nproc)"
(cd "$SANITIZE_DIR" && ctest --output-on-failure -L "core|catalogue" -j "$(nproc)")
