#!/usr/bin/env bash
# The Windows platform layer under Wine: every system call made to fail where it is made, locks
# between processes (platform_test.exe); then edits through ostrel.dll of a file that another
# program keeps open without delete sharing, for a moment and for longer than the edit waits,
# and of a file whose lock holder was killed.
set -uo pipefail
. "$(dirname "$0")/../../tools/env.sh"
WIN=$BUILD/win
work=$BUILD/platform-wine
rm -rf "$work"; mkdir -p "$work/sim"
. "$ROOT/tests/support/check.sh"
ms() { date +%s%3N; }

# (Into a file, not a pipe: a Wine service started on the way would keep a pipe open.)
wine "$WIN/platform_test.exe" "$(winpath "$work/calls")" > "$work/calls.txt" 2>&1
out=$(tr -d '\r' < "$work/calls.txt")
echo "$out" | grep -v '^platform:' || true
echo "$out" | grep '^platform:'
n=$((n + 1))
echo "$out" | grep -q '^platform: [0-9]* checks, 0 failed$' || fail=$((fail + 1))

sim=$work/sim
ini() { printf '[S]\r\nk=1\r\n[T]\r\nx=1\r\n' > "$sim/f.ini"; }
edit() { wine "$WIN/ostrel.exe" _SetSectionEntry "$(winpath "$sim")" f.ini T '[S]' k= "$1" 2>/dev/null | tr -d '\r'; }
# Starts a holder mode of platform_test.exe on f.ini and waits until it holds.
holder() {  # $1: hold or lock, $2: milliseconds
  rm -f "$work/ready"
  wine "$WIN/platform_test.exe" "$1" "$(winpath "$sim/f.ini")" "$2" "$(winpath "$work/ready")" &
  holder_pid=$!
  for _ in $(seq 1 500); do [ -e "$work/ready" ] && return 0; sleep 0.02; done
  echo "FAIL: the holder did not start"; fail=$((fail + 1))
}
leftovers() { (cd "$sim" && ls | grep -v '^f.ini$' | paste -sd ' '); }

# Held open for a moment, shorter than the edit waits: the edit succeeds once it is let go.
ini
holder hold 1200
t0=$(ms); check "an edit of a file held open for a moment" "$(edit 2)" 1; t1=$(ms)
wait "$holder_pid"
check "its file" "$(tr -d '\r' < "$sim/f.ini" | paste -sd ' ')" "[S] k=2 [T] x=1"
check "files beside it" "$(leftovers)" ""
echo "an edit of a file held open without delete sharing waited and succeeded ($((t1 - t0)) ms)"

# Held open for longer than the edit waits: 0, the file as it was, nothing left beside it.
ini
holder hold 8000
t0=$(ms); check "an edit of a file held open for long" "$(edit 3)" 0; t1=$(ms)
wait "$holder_pid"
check "its file" "$(tr -d '\r' < "$sim/f.ini" | paste -sd ' ')" "[S] k=1 [T] x=1"
check "files beside it" "$(leftovers)" ""
echo "an edit of a file held open for longer gave 0 after $((t1 - t0)) ms, the file intact"

# The holder of the file's lock killed with SIGKILL: the next edit goes on at once.
ini
holder lock -1
unix_pid=$(pgrep -f 'platform_test.exe lock' | head -1)
kill -9 "$unix_pid" 2>/dev/null
wait "$holder_pid" 2>/dev/null
t0=$(ms); check "an edit after the lock holder was killed" "$(edit 4)" 1; t1=$(ms)
check "its file" "$(tr -d '\r' < "$sim/f.ini" | paste -sd ' ')" "[S] k=4 [T] x=1"
check "files beside it" "$(leftovers)" ""
n=$((n + 1))
if [ $((t1 - t0)) -ge 5000 ]; then echo "FAIL: the edit waited $((t1 - t0)) ms"; fail=$((fail + 1)); fi
echo "after its lock holder was killed, an edit went on in $((t1 - t0)) ms"

echo "platform under Wine: $((n - fail)) of $n checks passed"
[ $fail -eq 0 ]
