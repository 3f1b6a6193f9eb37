#!/usr/bin/env bash
# Set-up shared by ./run.sh and ./test.sh: installs the Debian packages the build needs
# (only those missing, without questions), then configures and builds out of source.
# Sourced, not run: it defines ROOT, BUILD_DIR and the functions below.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
PROGRAM_DIR=${PROGRAM_DIR:-$ROOT/program}

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    nlohmann-json3-dev libgtest-dev libgmock-dev
    qtbase5-dev libqt5svg5-dev libqt5charts5-dev qttools5-dev-tools
    libvtk9-dev libvtk9-qt-dev
    libsqlcipher-dev sqlcipher sqlite3 libzip-dev
    libpq-dev postgresql-15 postgresql-client-15
    xvfb xauth imagemagick libgl1-mesa-dri fonts-dejavu-core
    qttranslations5-l10n
    qtbase5-private-dev fonts-dejavu-extra fonts-paratype
    libreoffice-writer-nogui poppler-utils
    clang libclang-rt-14-dev
    dpkg-dev lintian desktop-file-utils xdotool
    python3 clang-format
)

install_missing_packages() {
    local missing=() p
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$p")
    done
    ((${#missing[@]} == 0)) && return 0
    echo "== Installing ${#missing[@]} Debian packages (the first time takes several minutes):"
    echo "   ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Run as root or install sudo: these packages are missing." >&2
            return 1
        fi
        sudo=(sudo)
    fi
    # env, because sudo drops the caller's environment.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    echo "== Building in $BUILD_DIR"
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$BUILD_DIR" -j "$(nproc)"
}

# Fills in what is missing in the program directory (folders, model files, scheme
# pictures, the password setting, the sample catalogue). Never replaces an existing
# catalogue, password setting or list file; quick when everything is there.
prepare_program_dir() {
    echo "== Program directory $PROGRAM_DIR"
    "$BUILD_DIR/tools/install/cardan-prepare" "$PROGRAM_DIR"
}
