#!/usr/bin/env bash
# Installs what is missing, builds the program, prepares the working folder build/bin
# (data link file, SQLite database, img/) and starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
# The program and its set-up tool only: the tests are for scripts/test.sh.
bash "$root/scripts/build.sh" kelvaron kelvaron-setup
"$root/build/bin/kelvaron-setup" "$root/build/bin"
exec "$root/build/bin/kelvaron"
