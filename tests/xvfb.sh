#!/usr/bin/env bash
# Runs a test program on an X server of its own: Xvfb on the first free
# display, which it names itself, with the xcb platform; stopped afterwards.
set -euo pipefail
fifo_dir=$(mktemp -d)
trap 'rm -rf "$fifo_dir"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo_dir/display" 2>"$fifo_dir/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$fifo_dir"' EXIT
for _ in $(seq 100); do
  [ -s "$fifo_dir/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$fifo_dir/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
display=$(head -n1 "$fifo_dir/display")
[ -n "$display" ] || { echo "Xvfb named no display" >&2; cat "$fifo_dir/xvfb.log" >&2; exit 1; }
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
