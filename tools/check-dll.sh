#!/usr/bin/env bash
# Checks ostrel.dll against the export table: its own name, exactly the table's names at the
# table's ordinals, and imports from Windows system DLLs only.
# usage: check-dll.sh ostrel.dll native-ostrel-cli
set -euo pipefail
dll=$1 cli=$2
dump=$(i686-w64-mingw32-objdump -p "$dll")
fail=0
name=$(awk '$1 == "Name" {print $3; exit}' <<<"$dump")
if [ "$name" != "ostrel.dll" ]; then echo "export directory names \"$name\", not ostrel.dll"; fail=1; fi
want=$("$cli" --list | awk '{print $1, $2}' | sort -k2)
# "[   n] name" lines of the name table, with the ordinal taken from the address table's base.
base=$(awk '/^Ordinal Base/ {print $3; exit}' <<<"$dump")
have=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | grep -E '^\s*\[ *[0-9]+\]' |
       sed 's/^\s*\[\s*\([0-9]*\)\] \(.*\)$/\1 \2/' | awk -v b="$base" '{print $1 + b, $2}' | sort -k2)
if [ "$want" != "$have" ]; then
  echo "exports of $dll differ from the export table (ordinal name):"
  diff <(echo "$want") <(echo "$have") || true
  fail=1
fi
system='^(KERNEL32|USER32|GDI32|ADVAPI32|SHELL32|SHFOLDER|VERSION|COMCTL32|COMDLG32|OLE32|OLEAUT32|msvcrt)\.dll$'
while read -r imp; do
  if ! [[ $imp =~ $system ]]; then echo "$dll imports $imp, which is no Windows system DLL"; fail=1; fi
done < <(awk '/DLL Name:/ {print $3}' <<<"$dump")
[ $fail -eq 0 ] && echo "ostrel.dll: $(echo "$have" | wc -l) exports at their ordinals, system imports only"
exit $fail
