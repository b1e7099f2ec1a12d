#!/usr/bin/env bash
# The command-line front end: calls by exported name, integer arguments, and clear refusals.
# usage: cli.sh <command that starts the front end...>   (run in an empty scratch folder)
set -uo pipefail
cli=("$@")
fail=0 n=0
expect() {  # $1: wanted exit code, $2: wanted stdout (or -), $3: stderr must contain (or -), then args
  local code=$1 out=$2 err=$3; shift 3
  n=$((n + 1))
  local got_out got_err got_code
  got_out=$("${cli[@]}" "$@" 2>/tmp/cli-err.$$ | tr -d '\r'); got_code=${PIPESTATUS[0]}
  got_err=$(tr -d '\r' < /tmp/cli-err.$$)
  if [ "$got_code" != "$code" ] || { [ "$out" != - ] && [ "$got_out" != "$out" ]; } ||
     { [ "$err" != - ] && [[ $got_err != *"$err"* ]]; }; then
    echo "FAIL: ${*}: exit $got_code, out \"$got_out\", err \"$got_err\" (wanted $code, \"$out\", \"$err\")"
    fail=$((fail + 1))
  fi
}
printf 'x\r\n' > f.txt
expect 0 1 - _CheckFileText f.txt X
expect 0 1 - CheckFileText f.txt X
expect 0 0 - CheckFileText f.txt Y
expect 2 - 'no export is named "NoSuchExport"' NoSuchExport
expect 2 - 'takes 2 arguments, 1 given' CheckFileText f.txt
expect 2 - 'must be an integer' DelFileList list.txt . yes
expect 0 0 - DelFileList list.txt . -1
expect 2 - usage
list=$("${cli[@]}" --list | tr -d '\r')
n=$((n + 1))
want='^19 +_AddTextToFile +3 +sss +int AddTextToFile\(const char\* file, const char\* text, const char\* tag\);$'
if ! grep -qE "$want" <<<"$list"; then echo "FAIL: --list: $list"; fail=$((fail + 1)); fi
n=$((n + 1))
if ! grep -qE '^ 1 +_RefreshDesktop +0 +int RefreshDesktop\(void\);$' <<<"$list"; then
  echo "FAIL: --list shows no declaration without arguments"; fail=$((fail + 1)); fi
# --help: the declaration, the exported name, what it does and what its result means.
help=$'int SetSceneryVis(const char* sim, const char* scenery, const char* tag, const char* text, int value);\n  exported as "_SetSceneryVis", ordinal 15, cdecl'
expect 0 - - --help SetSceneryVis
n=$((n + 1))
got=$("${cli[@]}" --help _SetSceneryVis | tr -d '\r')
if [[ $got != "$help"* ]] || ! grep -q '^  Result: 1 when inserted' <<<"$got" || [ "$(wc -l <<<"$got")" != 4 ]; then
  echo "FAIL: --help _SetSceneryVis: $got"; fail=$((fail + 1)); fi
expect 2 - 'no export is named "NoSuchExport"' --help NoSuchExport
rm -f /tmp/cli-err.$$ f.txt
echo "cli: $((n - fail)) passed, $fail failed"
[ $fail -eq 0 ]
