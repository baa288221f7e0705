#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests.
#   pg_server.sh start DIR   initialises a cluster in DIR and starts it on 127.0.0.1 at a free port;
#                            prints the URL of its "postgres" database. DIR/pgpass holds the password
#                            (point PGPASSFILE at it), so the tests connect the way a team member does.
#   pg_server.sh stop DIR    stops it (DIR itself is the caller's to remove).
#   pg_server.sh restart DIR starts a stopped one again on the same port.
# Exits 77 when the server programs are missing, so CTest can report the suite as skipped.
# PostgreSQL refuses to run as root: as root, the cluster belongs to the "postgres" account.
set -euo pipefail

bindir=""
for candidate in /usr/lib/postgresql/*/bin; do
    [ -x "$candidate/initdb" ] && [ -x "$candidate/pg_ctl" ] && bindir="$candidate"
done
if [ -z "$bindir" ]; then
    echo "PostgreSQL server programs (initdb, pg_ctl) not found: install the 'postgresql' package" >&2
    exit 77
fi

action=${1:-}
dir=${2:-}
[ -n "$action" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop|restart DIR" >&2; exit 2; }

start_server() {
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -p $1 -k $dir/socket -c fsync=off" start >/dev/null \
        || { cat "$dir/server.log" >&2; exit 1; }
}

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

case "$action" in
start)
    mkdir -p "$dir/data" "$dir/socket"
    [ "$(id -u)" -eq 0 ] && chown -R postgres: "$dir"
    password="vm-$RANDOM-$RANDOM"
    printf '%s\n' "$password" >"$dir/password"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir/password"
    as_owner "$bindir/initdb" -D "$dir/data" -U vellumark --pwfile="$dir/password" --auth=scram-sha-256 \
        --encoding=UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    # A free port: ask the kernel for one, then hand it to the server at once.
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    start_server "$port"
    printf '127.0.0.1:%s:*:vellumark:%s\n' "$port" "$password" >"$dir/pgpass"
    chmod 600 "$dir/pgpass"
    echo "$port" >"$dir/port"
    echo "postgresql://vellumark@127.0.0.1:$port/postgres"
    ;;
restart)
    start_server "$(cat "$dir/port")"
    ;;
stop)
    [ -d "$dir/data" ] && as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    ;;
*)
    echo "usage: $0 start|stop|restart DIR" >&2
    exit 2
    ;;
esac
