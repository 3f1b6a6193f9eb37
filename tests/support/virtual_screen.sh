#!/usr/bin/env bash
# Runs a command on a virtual X screen of its own, of the given size and dots per inch, as a
# monitor scaled by its desktop: `virtual_screen.sh 3840x2160 192 command args...` is a 4K
# screen at 200 %. The scale settings of the caller's environment are dropped, so the
# program takes its scale from the screen alone.
set -euo pipefail
size=$1
dpi=$2
shift 2

# The server names the display it took on a pipe once it accepts clients: no race with
# other virtual screens started at the same time.
ready=$(mktemp -u)
mkfifo "$ready"
Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi "$dpi" -nolisten tcp 3>"$ready" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$ready"' EXIT
read -r display <"$ready"

unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR \
    QT_ENABLE_HIGHDPI_SCALING QT_SCALE_FACTOR_ROUNDING_POLICY QT_FONT_DPI QT_USE_PHYSICAL_DPI
DISPLAY=":$display" "$@"
