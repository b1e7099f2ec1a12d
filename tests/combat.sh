#!/usr/bin/env bash
# Layouts and missions in bulk through the front end: the 500-object limit, two layouts of 300,
# a mission of 500 units, and the scratch files of drive C gone after every composite call.
# usage: combat.sh <command that starts the front end...>   (run in an empty scratch folder)
# Natively drive C is ./c (OSTREL_DRIVE_C); under Wine set DRIVE_C to the prefix's drive_c.
set -uo pipefail
cli=("$@")
drive=${DRIVE_C:-$PWD/c}
mkdir -p "$drive"
export OSTREL_DRIVE_C=$drive
fail=0 n=0
check() {  # $1: what, then a command that must succeed
  local what=$1; shift
  n=$((n + 1))
  if ! "$@"; then echo "FAIL: $what"; fail=$((fail + 1)); fi
}
call() { "${cli[@]}" "$@" | tr -d '\r' | head -1; }
no_scratch() {
  for f in kelgob.tmp kelgob1.tmp kelgob2.tmp addgob.gsl addgob.hed; do
    [ ! -e "$drive/$f" ] || { echo "  $f left in drive C"; return 1; }
  done
}
lines() { tr -d '\r' < "$1" | wc -l; }

# A layout of n objects "o1".."on" around S9 30, each 10 m further east.
layout() {
  { printf 'V1.0,S9 30.0000,E160 0.0000\r\n'
    for ((i = 1; i <= $2; i++)); do printf 'o%d,%d.0,0.0,%d.0\r\n' "$i" $((i * 10)) $((i % 360)); done
  } > "$1"
}
layout l600.lay 600
layout l300.lay 300

check "600 objects: the object file holds the first 500" test "$(call _GSL_Lay2Gob l600.lay l600.gob)" = 1
check "600 objects: back to a layout" test "$(call _GSL_Gob2Lay l600.gob back.lay)" = 1
check "600 objects: the layout back has 500 object lines" test "$(lines back.lay)" = 501
check "600 objects: the last object kept is o500" test "$(tr -d '\r' < back.lay | tail -1 | cut -d, -f1)" = o500
check "Lays2Gob of 300 and 300" test "$(call _GSL_Lays2Gob l300.lay l300.lay both.gob)" = 1
check "Lays2Gob: back to a layout" test "$(call _GSL_Gob2Lay both.gob both.lay)" = 1
check "Lays2Gob keeps 300 and the first 200 of the second" \
  test "$(tr -d '\r' < both.lay | sed -n '2p;301p;302p;501p' | cut -d, -f1 | tr '\n' ' ')" = "o1 o300 o1 o200 "
check "Lays2Gob: 500 object lines" test "$(lines both.lay)" = 501
check "Merge_Layouts of 300 and 300" test "$(call _GSL_Merge_Layouts l300.lay l300.lay merged.lay)" = 1
check "Merge_Layouts: 500 object lines" test "$(lines merged.lay)" = 501
check "no scratch files after Merge_Layouts" no_scratch
check "a mission of 600 objects" test "$(call '@GSL_Lay2Mis$qpct1t1' l600.lay l600.mis Bulk)" = 1
check "units 1 to 500 with ids 9050 to 9549 and type ids 4500 to 4999" \
  test "$(tr -d '\r' < l600.mis | grep -cE '^\[unit\.[0-9]+\]$'):$(tr -d '\r' < l600.mis | grep -c '^\[unit_type\.')" = "501:501"
check "the last unit" grep -q $'^\\[unit.500\\]\r$' l600.mis
check "the last unit's ids" test "$(tr -d '\r' < l600.mis | grep -A2 '^\[unit.500\]' | tail -2 | tr '\n' ' ')" = "id=9549 type_id=4999 "
check "the last unit type" test "$(tr -d '\r' < l600.mis | tail -4 | head -2 | tr '\n' ' ')" = "type_id=4999 unit_family=4 "

# Composite calls, whatever their outcome, leave no scratch file in drive C.
call _GSL_Lay2Gob l300.lay one.gob > /dev/null
cp one.gob list.gsl
composite() {
  call "$@" > /dev/null
  check "no scratch files after $1" no_scratch
}
composite _GSL_Extract_Layout f7e71c.gob list.gsl x.lay
composite _GSL_Extract_Layout 000000.gob list.gsl x.lay
composite _GSL_Extract_Mission f7e71c.gob list.gsl x.mis T
composite _GSL_Extract_Mission_Head f7e71c.gob missing.gsl x.mis T L
composite _GSL_Insert_Layout list.gsl l300.lay
composite _GSL_Insert_Layout list.gsl missing.lay
composite _GSL_Merge one.gob list.gsl
composite _GSL_Split missing.gsl list.gsl
composite '@GSL_Merge_Gobs$qpct1t1' m.gob one.gob one.gob
composite _GSL_Merge_Layouts l300.lay missing.lay x.lay
composite _GSL_Extract_List missing.txt list.gsl out.gsl
composite '@GSL_Split_List$qpct1' missing.txt list.gsl
composite _AddGSL . T one.gob
composite _RemoveGSL . T one.gob
call _GSL_AddGob one.gob list.gsl > /dev/null
check "GSL_AddGob leaves its scratch files" test -e "$drive/addgob.hed"
call _GSL_Split missing.gsl list.gsl > /dev/null
check "a composite call deletes them" no_scratch

echo "combat: $n checks, $fail failed"
[ $fail -eq 0 ]
