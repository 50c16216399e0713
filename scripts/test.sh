#!/usr/bin/env bash
# Installs what is missing, builds, starts a throw-away PostgreSQL server on
# loopback and runs every test on both engines.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh"
export KELVARON_PG_HOST=127.0.0.1 KELVARON_PG_PORT=${KELVARON_PG_PORT:-54329} KELVARON_PG_USER=postgres
bash "$root/scripts/pg-server.sh" start "$KELVARON_PG_PORT"
[ "${CI:-}" = "true" ] && trap 'bash "$root/scripts/pg-server.sh" stop "$KELVARON_PG_PORT"' EXIT
cd "$root/build"
ctest --output-on-failure -j"$(nproc)"
