#!/usr/bin/env bash
# Configures and builds into build/: the targets named, or everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARON_WERROR=$werror >/dev/null
cmake --build "$root/build" -j"$(nproc)" ${1:+--target "$@"}
