#!/usr/bin/env bash
# Installs what is missing, builds, prepares the working folder build/bin
# (data link file, SQLite database, img/) and starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh"
"$root/build/bin/kelvaron-setup" "$root/build/bin"
exec "$root/build/bin/kelvaron"
