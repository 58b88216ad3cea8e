#!/usr/bin/env bash
# Writes content/sprites/outlines.json: the outline of every item's art, which
# scripts/make_scene.py turns into polygon colliders so that a tap finds what is drawn, not
# the picture's rectangle; and content/sprites/colours.json: how many pixels each colour of
# the art covers, from which it finds the fabric that a colour swatch recolours. Run it after
# changing item art, then scripts/make_scene.py.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DDRESSUP_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target art_tool >/dev/null
# Interface pictures, icons and whole backgrounds need no outline.
mapfile -t files < <(ls content/sprites/*.svg | grep -Ev '/(ui_|icon_|bg_|sky_)|_icon\.svg$|/doll\.svg$')
build/release/art_tool outlines content/sprites/outlines.json "${files[@]}"
build/release/art_tool colours content/sprites/colours.json "${files[@]}"
echo "outlines.json, colours.json: ${#files[@]} pictures"
