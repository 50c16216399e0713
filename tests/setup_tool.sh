#!/usr/bin/env bash
# The set-up tool prepares a working folder once and keeps it on a second run.
set -euo pipefail
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$tool" "$dir/work" | grep -q "user admin, password admin"
test -f "$dir/work/connection.udl"
test -f "$dir/work/kelvaron.db"
test -d "$dir/work/img"
before=$(sha1sum "$dir/work/kelvaron.db")
"$tool" "$dir/work" | grep -q "is kept"
test "$before" = "$(sha1sum "$dir/work/kelvaron.db")"
