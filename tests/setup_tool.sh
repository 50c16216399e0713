#!/usr/bin/env bash
# The set-up tool prepares a working folder once and keeps it on a second run.
set -euo pipefail
trap 'echo "setup_tool.sh: failed at line $LINENO" >&2' ERR
tool=$1
dir=$(mktemp -d)
cleanup() { rm -rf "$dir"; }
trap cleanup EXIT
# The files hold every payment and the password hashes: their owner's only,
# whatever the umask.
umask 022
"$tool" "$dir/work" | grep -q "user admin, password admin"
test -f "$dir/work/connection.udl"
test -f "$dir/work/kelvaron.db"
test -d "$dir/work/img"
test "$(stat -c %a "$dir/work/kelvaron.db")" = 600
test "$(stat -c %a "$dir/work/connection.udl")" = 600
# An option is not a folder: it gets the usage and makes nothing.
for arg in --help -h; do
  status=0
  (cd "$dir" && "$tool" "$arg" >/dev/null 2>&1) || status=$?
  test "$status" = 2
  test ! -e "$dir/$arg"
done
before=$(sha1sum "$dir/work/kelvaron.db")
"$tool" "$dir/work" | grep -q "is kept"
test "$before" = "$(sha1sum "$dir/work/kelvaron.db")"
# A store of this version that keeps its rollback journal is switched to the
# write-ahead log, which changes the file: told as a change, not as "kept".
# The file's header tells the journal: bytes 18 and 19 are 2 in the
# write-ahead log, 1 in the rollback journal.
journal_mode() { od -An -tu1 -j18 -N2 "$1" | xargs; }
test "$(journal_mode "$dir/work/kelvaron.db")" = "2 2"
printf '\001\001' | dd of="$dir/work/kelvaron.db" bs=1 seek=18 conv=notrunc status=none
"$tool" "$dir/work" > "$dir/out.txt"
if grep -q "is kept" "$dir/out.txt"; then exit 1; fi
grep -q "write-ahead log" "$dir/out.txt"
test "$(journal_mode "$dir/work/kelvaron.db")" = "2 2"
before=$(sha1sum "$dir/work/kelvaron.db")
"$tool" "$dir/work" | grep -q "is kept"
test "$before" = "$(sha1sum "$dir/work/kelvaron.db")"

# A store made by the program before versions were recorded is brought to
# this one's version, and told so; a second run finds nothing to do.
mkdir "$dir/old"
cp "$(dirname "$0")/support/fixtures/store-v0.db" "$dir/old/kelvaron.db"
chmod 600 "$dir/old/kelvaron.db"
"$tool" "$dir/old" > "$dir/out.txt"
grep -q "upgraded from version 0 to version [1-9]" "$dir/out.txt"
"$tool" "$dir/old" | grep -q "is kept"

# On PostgreSQL, a database made with LC_CTYPE C folds Cyrillic letter case
# too, and a store whose folding was left to that locale is renewed.
[ -n "${KELVARON_PG_PORT:-}" ] || exit 0
host=${KELVARON_PG_HOST:-127.0.0.1} user=${KELVARON_PG_USER:-postgres}
db=kt_setup_$$
pg() { psql -X -q -At -v ON_ERROR_STOP=1 -h "$host" -p "$KELVARON_PG_PORT" -U "$user" "$@"; }
pg -d postgres -c "CREATE DATABASE $db ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0"
cleanup() { rm -rf "$dir"; pg -d postgres -c "DROP DATABASE IF EXISTS $db"; }
mkdir "$dir/pg"
printf '[oledb]\nProvider=PostgreSQL;Host=%s;Port=%s;Database=%s;User ID=%s;Password=\n' \
  "$host" "$KELVARON_PG_PORT" "$db" "$user" > "$dir/pg/connection.udl"
"$tool" "$dir/pg" | grep -q "user admin, password admin"
pg -d "$db" -c "INSERT INTO PAYMENT_AGENTS (AGENT_TYPE, AGENT_NAME) VALUES (2, 'ЕТ Иван')"
matches() { pg -d "$db" -c "SELECT COUNT(*) FROM PAYMENT_AGENTS WHERE KFOLD(AGENT_NAME) = KFOLD('ет иван')"; }
test "$(matches)" = 1
pg -d "$db" -c 'CREATE OR REPLACE FUNCTION KFOLD(t text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT lower(t) $$'
test "$(matches)" = 0
"$tool" "$dir/pg" | grep -q "renewed"
test "$(matches)" = 1

# Twin parties of an earlier program: the set-up lists them, the store is
# kept usable, and once they are merged the step is finished.
pg -d "$db" -c "DROP TABLE SCHEMA_VERSION; DROP INDEX IX_AGENTS_TYPE_NAME;
  CREATE INDEX IX_AGENTS_TYPE_NAME ON PAYMENT_AGENTS (AGENT_TYPE, KFOLD(AGENT_NAME));
  INSERT INTO PAYMENT_AGENTS (AGENT_TYPE, AGENT_NAME) VALUES (2, 'ЕТ ИВАН')"
ids=$(pg -d "$db" -c "SELECT string_agg(ID::text, ' ' ORDER BY ID) FROM PAYMENT_AGENTS")
"$tool" "$dir/pg" > "$dir/out.txt"
grep -q 'step "unique IX_AGENTS_TYPE_NAME" waits' "$dir/out.txt"
grep -q "party type 2 \"ЕТ Иван\" ID ${ids% *}, party type 2 \"ЕТ ИВАН\" ID ${ids#* }" "$dir/out.txt"
"$tool" "$dir/pg" | grep -q 'step "unique IX_AGENTS_TYPE_NAME" waits'
pg -d "$db" -c "DELETE FROM PAYMENT_AGENTS WHERE ID = ${ids#* }"
"$tool" "$dir/pg" | grep -q "steps done: unique IX_AGENTS_TYPE_NAME"
pg -d "$db" -c "SELECT indexdef FROM pg_indexes WHERE indexname = 'ix_agents_type_name'" | grep -q UNIQUE
"$tool" "$dir/pg" | grep -q "is kept"
