#!/usr/bin/env bash
# The kit's header and import libraries: C and C++ programs built with mingw against
# libostrel.dll.a, and (when clang and lld-link are installed) a program built MSVC-style
# against ostrel.lib, each calling ostrel.dll under Wine. Expects tools/build.sh win.
set -uo pipefail
. "$(dirname "$0")/../../tools/env.sh"
WIN=$BUILD/win
work=$BUILD/kit-wine
status=0
rm -rf "$work"; mkdir -p "$work"
for lang in c cpp; do
  mkdir -p "$work/$lang"
  out=$( cd "$WIN" && wine "kit_program_$lang.exe" "$(winpath "$work/$lang")" 2>&1 | tr -d '\r' ) || status=1
  echo "mingw $lang: $out"
  imports=$(i686-w64-mingw32-objdump -p "$WIN/kit_program_$lang.exe" | grep -c 'DLL Name: ostrel.dll')
  [ "$imports" = 1 ] || { echo "FAIL: kit_program_$lang.exe does not import ostrel.dll"; status=1; }
done
if command -v clang >/dev/null && command -v lld-link >/dev/null; then
  if clang --target=i686-pc-windows-msvc -ffreestanding -fno-stack-protector -I "$ROOT/include" \
       -c "$ROOT/tests/installers/kit_msvc.c" -o "$work/kit_msvc.obj" &&
     lld-link /nologo /safeseh:no /entry:Start /subsystem:console /nodefaultlib \
       "$work/kit_msvc.obj" "$WIN/kit/lib/ostrel.lib" /out:"$work/kit_msvc.exe"; then
    cp "$WIN/ostrel.dll" "$work/"
    rc=0; ( cd "$work" && wine kit_msvc.exe ) || rc=$?
    if [ $rc -eq 0 ]; then echo "msvc-style: ostrel.lib links and every check passed"
    else echo "FAIL: kit_msvc.exe exited with $rc (failed checks, one bit each)"; status=1; fi
  else
    echo "FAIL: the MSVC-style program did not build against ostrel.lib"; status=1
  fi
else
  echo "SKIP: msvc-style check (clang or lld-link is not installed)"
fi
exit $status
