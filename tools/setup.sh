#!/usr/bin/env bash
# Installs what the build and the tests need and is missing: the 32-bit Windows cross compiler,
# Wine (32-bit), Xvfb and NSIS. Runs apt only when something is missing.
set -euo pipefail
need=()
command -v i686-w64-mingw32-g++ >/dev/null || need+=(g++-mingw-w64-i686)
command -v wine >/dev/null || need+=(wine wine32)
[ -x /usr/lib/wine/wine ] || dpkg -s wine32:i386 >/dev/null 2>&1 || need+=(wine32)
command -v Xvfb >/dev/null || need+=(xvfb xauth)
command -v makensis >/dev/null || need+=(nsis)
command -v xwd >/dev/null || need+=(x11-apps)
command -v convert >/dev/null || need+=(imagemagick)
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
[ -f /usr/lib/x86_64-linux-gnu/libgtest.a ] || need+=(libgtest-dev)
if [ ${#need[@]} -eq 0 ]; then
  exit 0
fi
echo "setup: installing ${need[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -q
# wine32 is the i386 package; name it with its architecture so apt picks the right one.
pkgs=()
for p in "${need[@]}"; do
  if [ "$p" = wine32 ]; then pkgs+=(wine32:i386); else pkgs+=("$p"); fi
done
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${pkgs[@]}"
