#!/usr/bin/env bash
# Installs what is missing, builds, checks the formatting of the sources, and runs every
# test: the core and catalogue suites, and the window and picture tests on a virtual X
# display. Then the core suite again
# under the address and undefined-behaviour sanitizers, and the list-file reader under
# libFuzzer for a short bounded time.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
install_missing_packages
configure_and_build
prepare_program_dir

echo "== Formatting"
# Every source as clang-format lays it out (.clang-format); the command names what differs.
(cd "$ROOT" && find src tools tests bench -name '*.cpp' -o -name '*.h' | sort |
    xargs clang-format --dry-run -Werror) ||
    { echo "Sources differ from .clang-format: run 'cmake --build build --target format'." >&2; exit 1; }

echo "== Tests"
(cd "$BUILD_DIR" && xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --output-on-failure -j "$(nproc)")

echo "== Tests under sanitizers (core and catalogue)"
SANITIZE_DIR="$BUILD_DIR-sanitize"
cmake -S "$ROOT" -B "$SANITIZE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCARDAN_WITH_GUI=OFF -DCARDAN_SANITIZE=ON >/dev/null
cmake --build "$SANITIZE_DIR" -j "$(nproc)"
(cd "$SANITIZE_DIR" && ctest --output-on-failure -L "core|catalogue" -j "$(nproc)")

echo "== Fuzzing the list-file reader (20 s)"
FUZZ_DIR="$BUILD_DIR-fuzz"
cmake -S "$ROOT" -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCARDAN_WITH_GUI=OFF -DCARDAN_FUZZ=ON >/dev/null
cmake --build "$FUZZ_DIR" --target list_file_fuzz -j "$(nproc)"
# New inputs go to a scratch folder; the committed corpus is only read.
FUZZ_SCRATCH=$(mktemp -d)
trap 'rm -rf "$FUZZ_SCRATCH"' EXIT
"$FUZZ_DIR/tests/shaft_search/list_file_fuzz" -max_total_time=20 -timeout=5 \
    -rss_limit_mb=1024 -malloc_limit_mb=64 -artifact_prefix="$FUZZ_DIR/" \
    "$FUZZ_SCRATCH" "$ROOT/tests/shaft_search/fuzz/corpus" 2>"$FUZZ_DIR/fuzz.log" ||
    { tail -n 40 "$FUZZ_DIR/fuzz.log"; echo "The list-file reader failed under the fuzzer." >&2; exit 1; }
tail -n 1 "$FUZZ_DIR/fuzz.log"
