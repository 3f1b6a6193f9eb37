#!/usr/bin/env bash
# The Debian package as an engineer gets it: built with CPack from the build tree,
# unpacked into a scratch root (the system is not touched), its file list, desktop entry
# and lintian's verdict checked; then the launcher started twice under a scratch
# XDG_DATA_HOME on an X display: the first start prepares the engineer's program
# directory and shows the main window, the second writes nothing.
# Usage: test_package.sh BUILD_DIR EXPECTED_FILE_LIST
set -euo pipefail
# The launcher needs a display; ./test.sh gives one, a bare ctest run gets its own.
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi
build=$(cd "$1" && pwd)
expected=$2

scratch=$(mktemp -d)
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

echo "== The package"
(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
    { cat "$scratch/cpack.log"; fail "cpack did not build the package"; }
deb=$(ls "$scratch"/out/cardan-shaft_*_amd64.deb)
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
dpkg-deb -f "$deb" Package | grep -qx cardan-shaft || fail "the package is not named cardan-shaft"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt5widgets5 libvtk9.1 libsqlcipher0 libzip4 libc6; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library (shared library dependencies): $depends"
done

echo "== The file list"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\.\//, "", $6); print "/" $6}' | sort >"$scratch/files"
if ! diff -u <(grep -v '^#' "$expected" | sort) "$scratch/files"; then
    fail "the package's files differ from $expected"
fi
root=$scratch/root
dpkg -x "$deb" "$root"
for tool in cardan-shaft cardan-calc cardan-catalogue cardan-prepare; do
    [ -x "$root/usr/bin/$tool" ] || fail "/usr/bin/$tool is not executable"
done
[ -x "$root/usr/libexec/cardan-shaft/cardan-shaft" ] || fail "the program is not executable"
"$root/usr/bin/cardan-calc" --help | grep -q "cardan-calc shaft" || fail "cardan-calc does not run"
[ -x "$root/usr/libexec/cardan-shaft/cardan-calc-report" ] || fail "the report program is not executable"
for page in "$root"/usr/share/man/man1/*.1.gz; do
    LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" >/dev/null 2>"$scratch/man.log" ||
        fail "man page $(basename "$page") does not format"
    [ ! -s "$scratch/man.log" ] || { cat "$scratch/man.log"; fail "man page $(basename "$page") has faults"; }
done

echo "== The desktop entry"
desktop=$root/usr/share/applications/cardan-shaft.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate refused the entry"
grep -qx 'Name\[ru\]=Карданный вал' "$desktop" || fail "no Russian name"
grep -q '^Categories=.*Engineering;' "$desktop" || fail "not in the Engineering category"

echo "== lintian"
# Errors fail the test; what lintian still warns about is printed for the reader.
lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1 | grep -v "root privileges" | tee "$scratch/lintian.log" || true
if grep -q '^E:' "$scratch/lintian.log"; then
    fail "lintian reports errors"
fi

echo "== The launcher"
export XDG_DATA_HOME=$scratch/xdg HOME=$scratch/home
mkdir -p "$HOME"
program_dir=$XDG_DATA_HOME/cardan-shaft

# Starts the launcher, waits for the main window, then ends the program.
start_and_close() {
    "$root/usr/bin/cardan-shaft" >"$scratch/launcher.log" 2>&1 &
    program_pid=$!
    if ! timeout 90 xdotool search --sync --onlyvisible --name '^Окно главное' >/dev/null; then
        cat "$scratch/launcher.log"
        fail "the main window did not appear"
    fi
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=
}

# Every file of the program directory with its size, mode, time of writing and bytes.
state() {
    (cd "$program_dir" && find . -printf '%p %y %s %m %T@\n' | sort &&
        find . -type f -exec md5sum {} + | sort)
}

start_and_close
for file in Data/DB_Cal_KardVal.db Data/database.ini Modeli/Most/Most.stl \
    Images/Shema_ustanovki_sboku.bmp Settings/ComboBox_Harnir.dat; do
    [ -s "$program_dir/$file" ] || fail "the first start did not prepare $file"
done
[ "$(stat -c %a "$program_dir/Data/database.ini")" = 600 ] || fail "the password is readable by others"
cmp -s "$program_dir/Modeli/Most/Most.stl" "$root/usr/share/cardan-shaft/Modeli/Most/Most.stl" ||
    fail "the models are not the package's"
[ ! -e "$HOME/.local/share/cardan-shaft" ] || fail "XDG_DATA_HOME was not followed"
before=$(state)

start_and_close
grep -q "ничего не изменено" "$scratch/launcher.log" || { cat "$scratch/launcher.log"; fail "the second start prepared again"; }
after=$(state)
diff <(echo "$before") <(echo "$after") || fail "the second start wrote into the program directory"

# A second engineer, without XDG_DATA_HOME: his own directory under his home, his own
# password and catalogue.
first_password=$(cat "$program_dir/Data/database.ini")
unset XDG_DATA_HOME
export HOME=$scratch/second-engineer
mkdir -p "$HOME"
program_dir=$HOME/.local/share/cardan-shaft
start_and_close
[ -s "$program_dir/Data/DB_Cal_KardVal.db" ] || fail "the second engineer got no catalogue"
[ "$(cat "$program_dir/Data/database.ini")" != "$first_password" ] ||
    fail "two engineers share one password"
echo "The package installs, validates and starts; a second start wrote nothing; a second engineer has his own directory."
