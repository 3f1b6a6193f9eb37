#!/usr/bin/env bash
# Installs what is missing, builds, runs the shaft calculator on an example layout, and
# starts the program from its program directory.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
install_missing_packages
configure_and_build
prepare_program_dir
"$BUILD_DIR/src/cli/cardan-calc" shaft "$ROOT/examples/parallel.json"
cd "$PROGRAM_DIR" && exec "$BUILD_DIR/src/app/cardan-shaft"
