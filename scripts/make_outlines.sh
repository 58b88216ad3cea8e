#!/usr/bin/env bash
# Writes content/sprites/outlines.json: the outline of every item's art, which
# scripts/make_scene.py turns into polygon colliders so that a tap finds what is drawn, not
# the picture's rectangle. Run it after changing item art, then scripts/make_scene.py.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DDRESSUP_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target art_tool >/dev/null
# Interface pictures, icons and whole backgrounds need no outline.
mapfile -t files < <(ls content/sprites/*.svg | grep -Ev '/(ui_|icon_|bg_|sky_)|_icon\.svg$|/doll\.svg$')
build/release/art_tool outlines content/sprites/outlines.json "${files[@]}"
echo "outlines.json: ${#files[@]} pictures"
