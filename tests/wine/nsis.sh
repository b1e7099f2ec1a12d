#!/usr/bin/env bash
# A real NSIS installer calls ostrel.dll exports by name with cdecl and ANSI strings.
set -euo pipefail
. "$(dirname "$0")/../../tools/env.sh"
dir=$BUILD/nsis-test
rm -rf "$dir"; mkdir -p "$dir"
makensis -V2 -DOUT="$dir/setup.exe" "$ROOT/tests/nsis/textedit.nsi" >/dev/null
cp "$BUILD/win/ostrel.dll" "$dir/"
printf 'line one\r\nline two\r\n' > "$dir/notes.txt"
printf 'old.dll\r\n' > "$dir/list.txt"
printf 'x' > "$dir/old.dll"
( cd "$dir" && wine setup.exe /S )
want=$'AddTextToFile=1\nCheckFileText=1\nRemoveTextFromFile=1\nDelFileList=1\nCheckFileTextMissing=0'
got=$(tr -d '\r' < "$dir/results.txt")
fail=0
[ "$got" = "$want" ] || { echo "installer results:"; echo "$got"; echo "expected:"; echo "$want"; fail=1; }
notes=$(cat "$dir/notes.txt")
[ "$notes" = $'line one\r\nAdded by the installer\r' ] || { echo "notes.txt: $(od -c "$dir/notes.txt" | head)"; fail=1; }
[ ! -e "$dir/old.dll" ] && [ ! -e "$dir/list.txt" ] || { echo "listed files not deleted"; fail=1; }
[ ! -e "$dir/notes.txtNSIS.000" ] || { echo "backup not removed"; fail=1; }
if [ $fail -eq 0 ]; then echo "nsis: 1 passed, 0 failed"; else echo "nsis: 0 passed, 1 failed"; fi
exit $fail
