#!/usr/bin/env bash
# The DLL frame under Wine: loading, exported names and ordinals, version resource, registry.
set -euo pipefail
. "$(dirname "$0")/../../tools/env.sh"
cd "$BUILD/win"
wine frame_test.exe | tr -d '\r'
