#!/usr/bin/env bash
# Sets everything up and starts the game. Options go to `dressup` (see `dressup --help`).
# The first start installs what is missing and builds; later ones go straight to the build
# tool, which only checks that the game is up to date (and re-configures when a CMake file
# changed). The packages are checked again when scripts/setup.sh, which lists them, is newer
# than the last set-up.
set -euo pipefail
cd "$(dirname "$0")/.."
stamp=build/release/.set-up
if [ -x build/release/dressup ] && [ "$stamp" -nt scripts/setup.sh ]; then
  cmake --build build/release -j "$(nproc)" --target dressup | { grep -v -e ' Built target ' -e '^ninja: no work to do' -e 'Re-checking globbed directories' || true; }
else
  scripts/setup.sh release
  touch "$stamp"
fi
exec build/release/dressup "$@"
