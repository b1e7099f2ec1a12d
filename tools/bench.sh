#!/usr/bin/env bash
# The benchmark: each edit timed as a whole command with hyperfine against the floor it cannot
# beat -- one `cp` of the same file for an edit that writes a file anew, one `cat` for an edit
# that only reads -- or against a peer tool, in one run, with peak memory from /usr/bin/time.
# Ratios, not absolute times, are what to compare: the machine's speed drifts between runs.
#
# usage: tools/bench.sh [RUNS]            (default 10 timed runs a command, after 2 warm-ups)
#        OSTREL_BENCH_CLI=path tools/bench.sh   times another build of the command-line tool
#
# Rows come from tools/bench.d/*.sh, sourced in name order. A row file may use $OSTREL (the
# optimised native command-line tool), $BUILD, $DATA (generated inputs, kept between runs),
# $WORK (scratch) and:
#   bench_rewrite LABEL INPUT 'COMMAND' [BASE]  COMMAND edits $WORK/f, a fresh copy of INPUT (a
#                                               file or a folder) before every run; against cp
#                                               of BASE (default INPUT)
#   bench_read LABEL INPUT 'COMMAND'            COMMAND reads $WORK/f; against cat of INPUT
#   bench_pair LABEL INPUT 'COMMAND' PEER 'PEERCOMMAND'   both edit fresh copies at $WORK/f
#   bench_pair_rounds LABEL INPUT 'COMMAND' PEER 'PEERCOMMAND' ROUNDS   as bench_pair, in ROUNDS
#                                               rounds of alternating order
#   bench_floor LABEL INPUT 'COMMAND' FLOOR 'FLOORCOMMAND'  COMMAND edits $WORK/f as for
#                                               bench_rewrite; against a floor of public tools
#                                               that does the edit's least work, durably
# The table goes to standard output and to $BUILD/bench/results.md.
set -euo pipefail
. "$(dirname "$0")/env.sh"
RUNS=${1:-10}
"$ROOT/tools/setup.sh" hyperfine time
"$ROOT/tools/build.sh" release >/dev/null
OSTREL=${OSTREL_BENCH_CLI:-$BUILD/release/ostrel}
DATA=$BUILD/bench/data
WORK=$BUILD/bench/work
RESULTS=$BUILD/bench/results.md
mkdir -p "$DATA" "$WORK"
[ -s "$DATA/text-10m.txt" ] || "$BUILD/release/bench_inputs" "$DATA"

# Median seconds of each command of one hyperfine run, in order.
medians() { python3 -c 'import json,sys; print(" ".join(str(r["median"]) for r in json.load(open(sys.argv[1]))["results"]))' "$1"; }
# Peak resident memory in KB of one run of a shell command (after its preparation).
peak_kb() { sh -c "$1" >/dev/null 2>&1; /usr/bin/time -f %M sh -c "$2" 2>&1 >/dev/null | tail -1; }
copy_in() { echo "rm -rf $WORK/f && cp -r '$1' $WORK/f"; }

printf '| what | ostrel (ms) | against | floor or peer (ms) | ratio | ratio to cp + fdatasync | peak memory (KB) |\n|---|---:|---|---:|---:|---:|---:|\n' | tee "$RESULTS"
row() {  # label, ms, against, ms, ratio, ratio to a flushed copy, kb
  printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$@" | tee -a "$RESULTS"
}
time_pair() {  # prepare-a, command-a, prepare-b, command-b -> "median-a median-b"
  # Without a shell between hyperfine and the commands (their output is discarded anyway);
  # the preparations are small scripts.
  local json=$WORK/../last.json
  printf '%s\n' "$1" > "$WORK/../prepare-a.sh"
  printf '%s\n' "$3" > "$WORK/../prepare-b.sh"
  hyperfine -N --style none --warmup 2 --runs "$RUNS" --export-json "$json" \
    --prepare "sh $WORK/../prepare-a.sh" "$(bare "$2")" \
    --prepare "sh $WORK/../prepare-b.sh" "$(bare "$4")" >/dev/null 2>"$WORK/../hyperfine.err" ||
    return 1
  medians "$json"
}
# A command as hyperfine runs it without a shell: no redirections.
bare() { sed -e 's/ *2\?>\/dev\/null//g' <<<"$1"; }
ms() { python3 -c "print('%.1f' % ($1 * 1000))"; }
ratio() { python3 -c "print('%.2f' % ($1 / $2))"; }
failed() { row "$1" "failed: $(tail -n 2 "$WORK/../hyperfine.err" | tr '\n|' '  ')" - - - - -; }

# An edit that writes a file anew is a copy at best; one made crash-safe also flushes it.
bench_rewrite() {
  local label=$1 input=$2 cmd=$3 base=${4:-$2} a b c x
  read -r a b < <(time_pair "$(copy_in "$input")" "$cmd" "rm -f $WORK/copy" "cp '$base' $WORK/copy") ||
    { failed "$label"; return 0; }
  read -r x c < <(time_pair "true" "true" "rm -f $WORK/copy" \
                  "sh -c 'cp \"$base\" $WORK/copy && sync -d $WORK/copy'") || c=0
  row "$label" "$(ms "$a")" "cp" "$(ms "$b")" "$(ratio "$a" "$b")" "$(ratio "$a" "$c")" \
      "$(peak_kb "$(copy_in "$input")" "$cmd")"
}
bench_read() {
  local label=$1 input=$2 cmd=$3 a b
  # Both read a fresh copy of the input, so that both find the file in the same state.
  read -r a b < <(time_pair "$(copy_in "$input")" "$cmd" "$(copy_in "$input")" "cat $WORK/f") ||
    { failed "$label"; return 0; }
  row "$label" "$(ms "$a")" "cat" "$(ms "$b")" "$(ratio "$a" "$b")" - "$(peak_kb "$(copy_in "$input")" "$cmd")"
}
bench_pair() {
  local label=$1 input=$2 cmd=$3 peer=$4 peercmd=$5 a b
  read -r a b < <(time_pair "$(copy_in "$input")" "$cmd" "$(copy_in "$input")" "$peercmd") ||
    { failed "$label"; return 0; }
  row "$label" "$(ms "$a")" "$peer" "$(ms "$b")" "$(ratio "$a" "$b")" - "$(peak_kb "$(copy_in "$input")" "$cmd")"
}

# The pair in several short rounds, the order swapped each round, and the medians over all
# runs: for a difference smaller than the machine's drift between two runs of hyperfine (which
# times all runs of one command before the other's).
bench_pair_rounds() {
  local label=$1 input=$2 cmd=$3 peer=$4 peercmd=$5 rounds=$6 all=$WORK/../rounds.txt i a b
  : > "$all"
  for ((i = 0; i < rounds; i++)); do
    if ((i % 2 == 0)); then
      time_pair "$(copy_in "$input")" "$cmd" "$(copy_in "$input")" "$peercmd" >/dev/null &&
        run_times a b >> "$all" || { failed "$label"; return 0; }
    else
      time_pair "$(copy_in "$input")" "$peercmd" "$(copy_in "$input")" "$cmd" >/dev/null &&
        run_times b a >> "$all" || { failed "$label"; return 0; }
    fi
  done
  read -r a b < <(python3 -c 'import statistics, sys
t = {"a": [], "b": []}
for line in open(sys.argv[1]):
    k, v = line.split()
    t[k].append(float(v))
print(statistics.median(t["a"]), statistics.median(t["b"]))' "$all")
  row "$label" "$(ms "$a")" "$peer" "$(ms "$b")" "$(ratio "$a" "$b")" - "$(peak_kb "$(copy_in "$input")" "$cmd")"
}
# Every run's seconds of the last hyperfine run, as "NAME seconds" lines, the first command's
# under the first name.
run_times() {
  python3 -c 'import json, sys
for name, r in zip(sys.argv[2:], json.load(open(sys.argv[1]))["results"]):
    for t in r["times"]: print(name, t)' "$WORK/../last.json" "$@"
}

bench_floor() {
  local label=$1 input=$2 cmd=$3 floor=$4 floorcmd=$5 a b
  read -r a b < <(time_pair "$(copy_in "$input")" "$cmd" "rm -f $WORK/copy" "$floorcmd") ||
    { failed "$label"; return 0; }
  row "$label" "$(ms "$a")" "$floor" "$(ms "$b")" "$(ratio "$a" "$b")" - "$(peak_kb "$(copy_in "$input")" "$cmd")"
}

for f in "$ROOT"/tools/bench.d/*.sh; do
  . "$f"
done
echo "(medians of $RUNS runs; $(nproc) cores; $OSTREL)" | tee -a "$RESULTS"
