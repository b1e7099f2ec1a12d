# check.sh -- sourced by test scripts that compare what they got with what they want:
# `check WHAT ACTUAL WANTED` counts a check in $n, and a failure in $fail, which it prints.
fail=0 n=0
check() {  # $1: what, $2: actual, $3: wanted
  n=$((n + 1))
  if [ "$2" != "$3" ]; then echo "FAIL: $1: \"$2\", wanted \"$3\""; fail=$((fail + 1)); fi
}
