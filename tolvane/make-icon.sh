#!/usr/bin/env bash
# Draws the livery installer's icon (a tail fin in fresh paint) as tolvane.ico, 32 and 16 pixels.
# usage: make-icon.sh [output.ico]   (default: tolvane.ico beside this script)
set -euo pipefail
out=${1:-$(dirname "$0")/tolvane.ico}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert -size 32x32 xc:none \
  -fill '#1d3557' -draw 'roundrectangle 0,0 31,31 6,6' \
  -fill '#f1faee' -draw 'polygon 5,27 18,5 24,5 26,27' \
  -fill '#e63946' -draw 'polygon 11.5,16 25,16 25.3,19 9.7,19' \
  -fill '#f4a261' -draw 'polygon 9.1,20 25.4,20 25.6,23 7.4,23' \
  -fill '#457b9d' -draw 'rectangle 4,27 28,29' \
  "$tmp/32.png"
convert "$tmp/32.png" -resize 16x16 "$tmp/16.png"
convert "$tmp/32.png" "$tmp/16.png" "$out"
