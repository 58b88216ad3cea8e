#!/usr/bin/env bash
# Builds the browser target and serves it at http://localhost:N/ (8080 by default) until
# stopped, on every network interface, so that a phone on the same network can open it at
# http://<this machine's address>:N/. Installs what is missing first (Debian's emscripten and
# chromium, npm's playwright-core), as scripts/setup.sh web does.
#   scripts/web.sh [--port N]
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --port) [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -le 65535 ] || { echo "web: --port needs a number from 0 to 65535" >&2; exit 2; }
            port="$2"; shift 2 ;;
    -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web: unknown option '$1' (scripts/web.sh [--port N])" >&2; exit 2 ;;
  esac
done
scripts/setup.sh web
for address in $(hostname -I 2>/dev/null); do
  [[ "$address" == *:* ]] || echo "web: on this network: http://$address:$port/"
done
exec node web/serve.mjs build/web/site --port "$port"
