#!/usr/bin/env bash
# Checks that the native shared library makes visible exactly the functions of the export table.
# usage: check-native-exports.sh libostrel.so ostrel-cli
set -euo pipefail
lib=$1 cli=$2
want=$("$cli" --list | awk '{n=$2; sub(/^_/, "", n); if (n ~ /^@/) { sub(/^@/, "", n); sub(/\$.*/, "", n) } print n}' | sort)
have=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TW]$/ {print $3}' | sort)
if [ "$want" != "$have" ]; then
  echo "visible symbols differ from the export table:"
  diff <(echo "$want") <(echo "$have") || true
  exit 1
fi
echo "native exports: $(echo "$want" | wc -l) names, as the table lists them"
