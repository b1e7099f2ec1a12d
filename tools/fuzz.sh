#!/usr/bin/env bash
# Fuzzes every target (tests/fuzz/) under libFuzzer with AddressSanitizer and UBSan, built with
# clang in build/fuzz. The time or the executions given are shared out evenly over the targets.
# usage: fuzz.sh [-j jobs] SECONDS [target ...]        e.g. fuzz.sh 600   (ten minutes in all)
#        fuzz.sh [-j jobs] -runs N [target ...]        N executions in all
# A target given as name:N gets N (seconds or executions) of its own instead of an even share.
# New inputs go to build/fuzz/corpus/<target>, crashes to build/fuzz/artifacts/, and each
# target's executions and coverage to build/fuzz/results.md. The seed corpora in
# tests/fuzz/corpus are copied in, never written; copy an input that found a fault there as
# its regression (regress-<what>).
set -euo pipefail
. "$(dirname "$0")/env.sh"
jobs=1
if [ "${1:-}" = "-j" ]; then jobs=$2; shift 2; fi
mode=time total=${1:-}
if [ "$total" = "-runs" ]; then mode=runs; total=${2:-}; shift; fi
[[ "$total" =~ ^[0-9]+$ ]] || { echo "usage: fuzz.sh [-j jobs] SECONDS | -runs N [target ...]" >&2; exit 2; }
shift

"$ROOT/tools/setup.sh" clang libclang-rt-14-dev
OUT=$BUILD/fuzz
cmake -S "$ROOT" -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DOSTREL_SANITIZE=ON -DOSTREL_FUZZ=ON >/dev/null
cmake --build "$OUT" -j "$JOBS" --target ostrel_fuzz fuzz_replay

targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <("$OUT/tests/fuzz/fuzz_replay" --list)
share=$(( total / ${#targets[@]} ))
[ "$share" -gt 0 ] || share=1
mkdir -p "$OUT/artifacts" "$OUT/logs"

run_one() {  # $1: target, $2: its share
  local t=$1 limit
  mkdir -p "$OUT/corpus/$t"
  # The seeds are copied in: libFuzzer writes only to the corpus under build/.
  cp -n "$ROOT/tests/fuzz/corpus/$t"/* "$OUT/corpus/$t"/ 2>/dev/null || true
  if [ $mode = time ]; then limit=-max_total_time=$2; else limit=-runs=$2; fi
  # Inputs of a few KB; the codec reads every byte of its input, so it gets shorter ones.
  local max_len=4096
  [ "$t" != codec ] || max_len=1024
  OSTREL_FUZZ_TARGET=$t ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$OUT/tests/fuzz/ostrel_fuzz" $limit -max_len=$max_len -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$OUT/artifacts/$t-" \
    "$OUT/corpus/$t" >"$OUT/logs/$t.log" 2>&1
}

status=0
running=0
names=()
for target in "${targets[@]}"; do
  t=${target%%:*} n=$share
  [ "$t" = "$target" ] || n=${target#*:}
  names+=("$t")
  echo "fuzz: $t ($([ $mode = time ] && echo "${n}s" || echo "$n runs"))"
  run_one "$t" "$n" &
  running=$((running + 1))
  if [ $running -ge "$jobs" ]; then wait -n || status=1; running=$((running - 1)); fi
done
while [ $running -gt 0 ]; do wait -n || status=1; running=$((running - 1)); done

{
  echo "| target | executions | coverage (edges) | features | corpus | result |"
  echo "|---|---:|---:|---:|---:|---|"
  for t in "${names[@]}"; do
    log=$OUT/logs/$t.log
    execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' | tail -1)
    last=$(grep -E '^#[0-9]+' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' <<<"$last" | awk '{print $2}')
    ft=$(grep -o 'ft: [0-9]*' <<<"$last" | awk '{print $2}')
    corp=$(grep -o 'corp: [0-9]*/[0-9a-zA-Z]*' <<<"$last" | awk '{print $2}')
    if grep -qE 'ERROR: |fuzz property broken|Test unit written' "$log"; then res="FAULT (see logs/$t.log)"; status=1
    else res=clean; fi
    echo "| $t | ${execs:-?} | ${cov:-?} | ${ft:-?} | ${corp:-?} | $res |"
  done
} | tee "$OUT/results.md"
exit $status
