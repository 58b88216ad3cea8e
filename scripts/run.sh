#!/usr/bin/env bash
# Sets everything up and starts the game. Options go to `dressup` (see `dressup --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
exec build/release/dressup "$@"
