# core.sh -- the text edits, scenery registration and the aircraft builder on large inputs.
bench_rewrite "RemoveTextFromFile, 10 MB text" "$DATA/text-10m.txt" \
  "$OSTREL RemoveTextFromFile $WORK/f 'nothing-here' '' >/dev/null"
bench_rewrite "RemoveTextFromFile, 1 MB text" "$DATA/text-1m.txt" \
  "$OSTREL RemoveTextFromFile $WORK/f 'nothing-here' '' >/dev/null"
bench_read "CheckFileText, 10 MB text" "$DATA/text-10m.txt" \
  "$OSTREL CheckFileText $WORK/f zzz >/dev/null"
bench_rewrite "SetCfg, 10 MB text" "$DATA/text-10m.txt" \
  "$OSTREL SetCfg $WORK f '' key_00007= 1 >/dev/null"
bench_rewrite "SetSectionEntry, 10 MB text" "$DATA/text-10m.txt" \
  "$OSTREL SetSectionEntry $WORK f '' '[section.100]' key_04001= 1 >/dev/null"
bench_rewrite "RemoveSection, 10 MB text" "$DATA/text-10m.txt" \
  "$OSTREL RemoveSection $WORK f '' '[section.100]' >/dev/null"
bench_rewrite "SetXML, 10 MB text" "$DATA/text-10m.txt" \
  "$OSTREL SetXML $WORK/f '' section.100 '<new>' >/dev/null"
mkdir -p "$DATA/scenery"
cp "$DATA/scenery.cfg" "$DATA/scenery/scenery.cfg"
bench_rewrite "UnSetSceneryCfg, 3,000 areas" "$DATA/scenery" \
  "$OSTREL UnSetSceneryCfg $WORK/f '' '' 'Addon Scenery 1500' >/dev/null" "$DATA/scenery.cfg"
bench_rewrite "BuildAircraftCfg, 300 liveries" "$DATA/aircraft" \
  "$OSTREL BuildAircraftCfg $WORK/f >/dev/null" "$DATA/aircraft/aircraft.cfg"
bench_rewrite "UpdateAircraftCfg, 300 liveries" "$DATA/aircraft" \
  "$OSTREL UpdateAircraftCfg $WORK/f >/dev/null" "$DATA/aircraft/aircraft.cfg"
