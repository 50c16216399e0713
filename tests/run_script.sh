#!/usr/bin/env bash
# scripts/run.sh builds only what the program needs (the program and the
# set-up tool, not the tests), prepares build/bin and starts the program.
# Run on a copy of the scripts with cmake, the packages and the two programs
# stood in for, so that it takes no time and changes nothing.
set -euo pipefail
trap 'echo "run_script.sh: failed at line $LINENO" >&2' ERR
source_dir=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/root/scripts" "$dir/path"
cp "$source_dir/scripts/run.sh" "$source_dir/scripts/build.sh" "$dir/root/scripts/"
printf '#!/usr/bin/env bash\n' >"$dir/root/scripts/deps.sh"
# cmake notes each call; a build makes the two programs, which note theirs.
cat >"$dir/path/cmake" <<STUB
#!/usr/bin/env bash
echo "cmake \$*" >>"$dir/calls"
if [ "\$1" = "--build" ]; then
  mkdir -p "$dir/root/build/bin"
  for p in kelvaron kelvaron-setup; do
    printf '#!/usr/bin/env bash\necho "%s \$*" >>"%s"\n' "\$p" "$dir/calls" >"$dir/root/build/bin/\$p"
    chmod +x "$dir/root/build/bin/\$p"
  done
fi
STUB
chmod +x "$dir/path/cmake"
PATH="$dir/path:$PATH" bash "$dir/root/scripts/run.sh"
cat "$dir/calls"
build=$(grep '^cmake --build' "$dir/calls")
targets=$( (echo "$build" | grep -o -- '--target .*' || true) | sed 's/^--target //; s/ -.*//' | tr ' ' '\n' | sort | xargs)
test "$targets" = "kelvaron kelvaron-setup"
# Then the set-up of build/bin, then the program.
test "$(grep -v '^cmake' "$dir/calls" | cut -d' ' -f1 | xargs)" = "kelvaron-setup kelvaron"
grep -q "^kelvaron-setup $dir/root/build/bin\$" "$dir/calls"
# The test run still builds everything.
: >"$dir/calls"
cp "$source_dir/scripts/test.sh" "$dir/root/scripts/"
printf '#!/usr/bin/env bash\n' >"$dir/root/scripts/pg-server.sh"
printf '#!/usr/bin/env bash\n' >"$dir/path/ctest"
chmod +x "$dir/path/ctest"
PATH="$dir/path:$PATH" CI= bash "$dir/root/scripts/test.sh"
grep -q '^cmake --build' "$dir/calls"
if grep -q -- '--target' "$dir/calls"; then exit 1; fi
