#!/bin/bash
# A throwaway PostgreSQL server for the catalogue tests, in a folder of its own:
#   catalogue_server.sh start RUN [fast]   make (first time) and start it; RUN/uri names it
#   catalogue_server.sh stop RUN           stop it and remove RUN
#   catalogue_server.sh kill RUN           kill every server process with SIGKILL, as a crash
#   catalogue_server.sh run RUN COMMAND... run COMMAND with CARDAN_TEST_SERVER_PORT set
# As root the server runs as the postgres user, which owns its data folder. Without the
# server binaries the tests are skipped with a line saying so, except under CI=true, where
# that is a failure. "fast" turns off the flushes to disk: for the shared test server only,
# never for the server the crash tests kill.
set -euo pipefail

BIN=${CARDAN_PG_BIN:-/usr/lib/postgresql/15/bin}
command=${1:?command}
run=${2:?folder}
shift 2

as_server() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

missing_binaries() {
    if [ "${CI:-}" = true ]; then
        echo "The PostgreSQL server binaries are missing ($BIN): install postgresql-15." >&2
        exit 1
    fi
    echo "SKIPPED: no PostgreSQL server binaries in $BIN (install postgresql-15);" \
        "the catalogue tests on a server do not run."
}

start() {
    if [ ! -x "$BIN/initdb" ]; then
        missing_binaries
        mkdir -p "$run"
        rm -f "$run/uri"
        return 0
    fi
    mkdir -p "$run"
    chmod 755 "$run"
    local data=$run/data
    if [ ! -f "$data/PG_VERSION" ]; then
        rm -rf "$data"
        mkdir -m 700 "$data"
        [ "$(id -u)" -eq 0 ] && chown postgres: "$data"
        as_server env LC_ALL=C.UTF-8 "$BIN/initdb" -D "$data" --auth=trust -E UTF8 --no-sync \
            -U postgres >"$run/initdb.log" 2>&1 || { cat "$run/initdb.log" >&2; exit 1; }
        # One role must give its password, for the tests of a refused password.
        as_server sed -i '1i host all cardan_password_user 127.0.0.1/32 scram-sha-256' \
            "$data/pg_hba.conf"
    fi
    # A server left running by a run that was cut off is stopped first: the run starts
    # its own.
    if as_server "$BIN/pg_ctl" -D "$data" status >/dev/null 2>&1; then
        as_server "$BIN/pg_ctl" -D "$data" -m immediate -w stop >/dev/null
    fi
    local options="-c listen_addresses=127.0.0.1"
    [ "${1:-}" = fast ] && options+=" -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
    local attempt port
    for attempt in 1 2 3 4 5 6 7 8; do
        if [ -f "$run/port" ]; then
            port=$(cat "$run/port")
        else
            port=$((20000 + (RANDOM * 32768 + RANDOM) % 30000))
        fi
        if as_server "$BIN/pg_ctl" -D "$data" -l "$data/server.log" -w -t 60 \
            -o "-k $data -p $port $options" start >/dev/null; then
            echo "$port" >"$run/port"
            echo "postgresql://postgres@127.0.0.1:$port/postgres" >"$run/uri"
            return 0
        fi
        # A port taken by someone else: another one, unless this server must keep its own
        # (a restart after a crash, whose old processes may still be on their way out).
        [ -f "$run/port" ] || continue
        sleep 1
    done
    tail -20 "$data/server.log" >&2 || true
    exit 1
}

case $command in
start)
    start "$@"
    ;;
stop)
    if [ -f "$run/data/PG_VERSION" ]; then
        as_server "$BIN/pg_ctl" -D "$run/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$run"
    ;;
kill)
    pid=$(head -1 "$run/data/postmaster.pid")
    children=$(pgrep -P "$pid" || true)
    kill -9 "$pid" $children
    # Wait until every process of the server is gone, as after a power cut.
    for _ in $(seq 100); do
        kill -0 "$pid" $children 2>/dev/null || break
        sleep 0.1
    done
    ;;
run)
    if [ ! -f "$run/uri" ]; then
        [ -x "$BIN/initdb" ] || missing_binaries
        [ -x "$BIN/initdb" ] && { echo "The test server in $run did not start." >&2; exit 1; }
        exit 77
    fi
    CARDAN_TEST_SERVER_PORT=$(cat "$run/port") exec "$@"
    ;;
*)
    echo "unknown command $command" >&2
    exit 2
    ;;
esac
