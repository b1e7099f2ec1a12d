#!/usr/bin/env bash
# Installs what the build and the tests need and is missing: the 32-bit Windows cross compiler,
# Wine (32-bit), Xvfb, NSIS, ImageMagick and the native build tools. Each is checked by its
# Debian package, not by a command name that another program on the PATH may own. Runs apt
# only when something is missing.
# usage: setup.sh [extra-package ...]   (tools/bench.sh asks for its own tools this way)
set -euo pipefail
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
need=()
for p in g++-mingw-w64-i686 wine wine32:i386 xvfb xauth nsis x11-apps imagemagick cmake \
         ninja-build libgtest-dev crudini "$@"; do
  installed "$p" || need+=("$p")
done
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
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${need[@]}"
