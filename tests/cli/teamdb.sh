#!/usr/bin/env bash
# Runs the team database suite (its path, then its arguments) against a throw-away PostgreSQL
# server, which is stopped and removed afterwards whatever the suite's outcome. Exits 77 (the
# test's SKIP_RETURN_CODE) only when the server programs are not installed.
set -u
support=$(cd "$(dirname "$0")/../support" && pwd)
suite=$1
shift
dir=$(mktemp -d)
cleanup() {
    "$support/pg_server.sh" stop "$dir"
    rm -rf "$dir"
}
trap cleanup EXIT
url=$("$support/pg_server.sh" start "$dir")
status=$?
if [ $status -ne 0 ]; then
    [ $status -eq 77 ] && echo "SKIP: no PostgreSQL server programs (install the 'postgresql' package)"
    exit $status
fi
export VM_PG_URL="$url" VM_PG_DIR="$dir" VM_PG_SERVER="$support/pg_server.sh" PGPASSFILE="$dir/pgpass"
"$suite" "$@"
