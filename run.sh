#!/usr/bin/env bash
# Installs what is missing, builds, and runs the shaft calculator on an example layout.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
install_missing_packages
configure_and_build
prepare_program_dir
"$BUILD_DIR/src/cli/cardan-calc" shaft "$ROOT/examples/parallel.json"
