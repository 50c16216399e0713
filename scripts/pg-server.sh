#!/usr/bin/env bash
# A throw-away PostgreSQL server on loopback for the store tests.
#   pg-server.sh start PORT   starts one (or finds it running)
#   pg-server.sh stop PORT
#   pg-server.sh pause|resume|restart PORT   stops, starts again or restarts it
#                                            keeping its databases
set -euo pipefail
action=$1
port=${2:-54329}
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
dir=/tmp/kelvaron-pg-$port
as_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
run_server() {
  as_pg "$bin/pg_ctl" -D "$dir" -w -l "$dir/server.log" \
    -o "-p $port -c listen_addresses=127.0.0.1 -k $dir -c fsync=off -c max_connections=200" "$@" >/dev/null
}
# The test ports lie in the kernel's range for outgoing connections, so a
# client socket of another test can hold the port for a moment: try again.
start_server() {
  local try
  for try in 1 2 3 4 5 6 7 8 9 10; do
    run_server start && return 0
    sleep 1
  done
  return 1
}
case "$action" in
  start)
    if [ -f "$dir/postmaster.pid" ] && as_pg "$bin/pg_ctl" -D "$dir" status >/dev/null 2>&1; then
      exit 0
    fi
    rm -rf "$dir"
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
    as_pg "$bin/initdb" -D "$dir" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 >/dev/null
    start_server
    ;;
  pause)
    as_pg "$bin/pg_ctl" -D "$dir" -m fast -w stop >/dev/null
    ;;
  resume)
    start_server
    ;;
  restart)
    as_pg "$bin/pg_ctl" -D "$dir" -m fast -w stop >/dev/null
    start_server
    ;;
  stop)
    [ -d "$dir" ] && as_pg "$bin/pg_ctl" -D "$dir" -m fast stop >/dev/null 2>&1 || true
    rm -rf "$dir"
    ;;
esac
