#!/usr/bin/env bash
# The section edits of ostrel.dll against WritePrivateProfileStringA: the same entries set and
# sections removed with both, every value read back with GetPrivateProfileStringA.
# Expects tools/build.sh win and a running wineserver.
set -euo pipefail
. "$(dirname "$0")/../../tools/env.sh"
work=$BUILD/sections-wine
rm -rf "$work"
mkdir -p "$work"
cd "$BUILD/win"
wine section_peer.exe compare "$(winpath "$work")" | tr -d '\r'
