#!/usr/bin/env bash
# The native tolvane command: a merge that works, one that reports the problem, bad command lines.
# usage: tolvane_command.sh <tolvane executable>   (run in an empty scratch folder)
set -uo pipefail
tolvane=$1
fail=0 n=0
check() { n=$((n + 1)); if ! eval "$2"; then echo "FAIL: $1"; fail=$((fail + 1)); fi; }
rm -rf air bare
mkdir -p air/Texture.a air/TEXTURE.B bare
printf '; preamble\r\n[fltsim.4]\r\ntitle=A\r\ntexture=a\r\n\r\n[fltsim.7]\r\ntitle=B\r\ntexture=b\r\n\r\n[General]\r\natc_type=X\r\n' > air/aircraft.cfg
out=$("$tolvane" air 2>&1); code=$?
check "merge exits 0 (got $code: $out)" '[ $code -eq 0 ]'
check "it reports two sections and two fragments" 'grep -q "livery sections in aircraft.cfg: 2" <<<"$out" && grep -q "fragments written: 2" <<<"$out"'
check "it lists the new sections" 'grep -q "\[fltsim.1\] TEXTURE.B" <<<"$out"'
want=$(printf '[fltsim.0]\r\ntitle=A\r\ntexture=a\r\n\r\n[fltsim.1]\r\ntitle=B\r\ntexture=b\r\n\r\n[General]\r\natc_type=X\r\n')
check "aircraft.cfg is rebuilt from 0" '[ "$(cat air/aircraft.cfg)" = "$want" ]'
check "the working files are gone" '[ ! -e air/core.cfg ] && [ ! -e air/core_tmp.cfg ] && [ ! -e air/aircraft.inf ]'
out=$(cd bare && "$tolvane" 2>&1); code=$?
check "a folder without aircraft.cfg or core.cfg reports the problem (got $code: $out)" \
  '[ $code -eq 1 ] && grep -q "Problem installing Liveries..." <<<"$out"'
out=$("$tolvane" no-such-folder 2>&1); code=$?
check "a missing folder exits 1" '[ $code -eq 1 ]'
"$tolvane" a b >/dev/null 2>&1; code=$?
check "two arguments exit 2" '[ $code -eq 2 ]'
echo "tolvane command: $((n - fail)) passed, $fail failed"
[ $fail -eq 0 ]
