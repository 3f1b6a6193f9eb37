#!/bin/sh
# cardan-shaft: starts the program in the engineer's own program directory,
# $XDG_DATA_HOME/cardan-shaft (by default ~/.local/share/cardan-shaft), so that every
# engineer on the machine keeps a catalogue, size lists and models of his own. What is
# missing there is filled in first from the package's data; nothing there is replaced.
set -u

# The package's folders are found beside the launcher, so an unpacked copy runs as well.
bindir=$(dirname "$(readlink -f "$0")")
prefix=$(dirname "$bindir")

data_home=${XDG_DATA_HOME:-}
case $data_home in
/*) ;;
*) data_home=${HOME:?}/.local/share ;; # a relative setting is to be ignored
esac
program_dir=$data_home/cardan-shaft

if ! mkdir -p "$program_dir"; then
    echo "cardan-shaft: не удалось создать папку программы $program_dir" >&2
    exit 1
fi
# A preparation that fails still starts the program: its own windows then name what
# is missing when the catalogue is connected.
"$bindir/cardan-prepare" --data "$prefix/share/cardan-shaft" "$program_dir" >&2 ||
    echo "cardan-shaft: папка программы $program_dir подготовлена не полностью" >&2

cd "$program_dir" || exit 1
exec "$prefix/libexec/cardan-shaft/cardan-shaft" "$@"
