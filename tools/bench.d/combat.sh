# combat.sh -- benchmark rows of list merges: k = 1, 10, 100, 1000 blocks merged into a main list
# of 5,000 blocks (about 4.7 MB), each as a ratio to one plain copy of that list. Half of the k
# names are already in the list (replaced), half are new (inserted). The merge writes the list
# anew through the crash-safe replacement (flushed to disk), which a plain copy does not.
# Sourced by tools/bench.sh, which provides $OSTREL, $DATA, $WORK and bench_rewrite.
combat_gen=$(dirname "${BASH_SOURCE[0]}")/gengsl.py
if [ ! -f "$DATA/cfs2-5000.gsl" ]; then
  python3 "$combat_gen" "$DATA/cfs2-5000.gsl" 5000 1 0x100000 2
fi
for k in 1 10 100 1000; do
  # Names from 0x100000 + 5000 - k upward in steps of 1: every second one is in the list.
  [ -f "$DATA/addon-$k.gsl" ] || python3 "$combat_gen" "$DATA/addon-$k.gsl" $k 7 $((0x100000 + 5000 - k)) 1
done
mkdir -p "$WORK/drive_c"
export OSTREL_DRIVE_C=$WORK/drive_c
for k in 1 10 100 1000; do
  bench_rewrite "GSL_Merge of $k blocks into 5,000" "$DATA/cfs2-5000.gsl" "$OSTREL GSL_Merge $DATA/addon-$k.gsl $WORK/f"
done
