# sections.sh -- SetSectionEntry and RemoveSection on a 1 MB configuration file: against
# crudini natively (one process a call each), and under Wine against WritePrivateProfileStringA,
# call for call: one process of section_peer.exe makes $SECTIONS_CALLS calls of either kind on
# different sections, enough to outweigh Wine's start.
SECTIONS_CALLS=${SECTIONS_CALLS:-200}
sections_ini=$DATA/sections.ini
if [ ! -s "$sections_ini" ]; then
  # 2000 sections of 20 keys, a comment every ten sections, an empty line after each: CR LF.
  awk 'BEGIN {
    for (s = 0; s < 2000; s++) {
      if (s % 10 == 0) printf "; group %d\r\n", s / 10
      printf "[Section.%04d]\r\n", s
      for (k = 0; k < 20; k++) printf "Key%02d=%d,%d,value_%d\r\n", k, s, k, (s * 31 + k) % 997
      printf "\r\n"
    } }' > "$sections_ini"
fi

if ! command -v crudini >/dev/null 2>&1 && command -v apt-get >/dev/null 2>&1; then
  echo "sections: installing crudini"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq crudini >/dev/null 2>&1 || true
fi
if command -v crudini >/dev/null 2>&1; then
  bench_pair "SetSectionEntry, 1 MB INI" "$sections_ini" \
    "$OSTREL SetSectionEntry $WORK f T '[Section.1000]' Key07= new >/dev/null" \
    "crudini --set" "crudini --set $WORK/f Section.1000 Key07 new"
  bench_pair "RemoveSection, 1 MB INI" "$sections_ini" \
    "$OSTREL RemoveSection $WORK f T '[Section.1000]' >/dev/null" \
    "crudini --del" "crudini --del $WORK/f Section.1000"
else
  echo "sections: crudini is not installed; the rows against it are skipped"
fi

sections_peer=$BUILD/win/section_peer.exe
if [ -f "$sections_peer" ] && [ -f "$BUILD/wineprefix/system.reg" ] && command -v wine >/dev/null 2>&1; then
  export WINEPREFIX=${WINEPREFIX:-$BUILD/wineprefix} WINEARCH=win32 WINEDEBUG=-all
  # A wineserver kept running between the timed processes, as the tests keep one.
  setsid wineserver -p >/dev/null 2>&1 < /dev/null &
  sections_file="Z:${WORK//\//\\}\\f"
  for op in set del; do
    label="SetSectionEntry x$SECTIONS_CALLS under Wine"; peer="WritePrivateProfileStringA x$SECTIONS_CALLS"
    [ $op = del ] && label="RemoveSection x$SECTIONS_CALLS under Wine" &&
      peer="WritePrivateProfileStringA(NULL) x$SECTIONS_CALLS"
    bench_pair "$label, 1 MB INI" "$sections_ini" \
      "wine $sections_peer $op ostrel '$sections_file' $SECTIONS_CALLS 2>/dev/null" \
      "$peer" "wine $sections_peer $op profile '$sections_file' $SECTIONS_CALLS 2>/dev/null"
  done
  wineserver -k >/dev/null 2>&1 || true
else
  echo "sections: no $sections_peer or Wine prefix (tools/build.sh win, tools/test-wine.sh); the Wine rows are skipped"
fi

# What the file lock costs: the same uncontended edit of a 1 MB INI by a build of the
# command-line tool that takes no locks, in ten rounds of alternating order as the difference is
# small.
cmake -S "$ROOT" -B "$BUILD/release-nolock" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTREL_BENCH_NO_LOCKS=ON >/dev/null
cmake --build "$BUILD/release-nolock" --target ostrel_cli >/dev/null
bench_pair_rounds "SetSectionEntry, 1 MB INI, with its file lock" "$sections_ini" \
  "$OSTREL SetSectionEntry $WORK f T '[Section.1000]' Key07= new >/dev/null" \
  "the same without the lock" \
  "$BUILD/release-nolock/ostrel SetSectionEntry $WORK f T '[Section.1000]' Key07= new >/dev/null" 10
