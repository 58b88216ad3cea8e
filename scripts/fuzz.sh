#!/usr/bin/env bash
# Runs the libFuzzer targets of build/fuzz (scripts/setup.sh fuzz) on their committed corpora
# in tests/fuzz/corpus/<name>/, where <name> is the target without "_fuzz".
#   scripts/fuzz.sh [RUNS]                       every target for RUNS inputs (default 2000) with
#                                                seed 1, as scripts/test.sh does; stops at the first finding
#   scripts/fuzz.sh --minutes M [NAME...]        a campaign: the named targets (default all) side by
#                                                side for M minutes each, logs and grown corpora in
#                                                build/fuzz/campaign/<name>/
# New inputs go to a scratch folder, never into the committed corpora. FUZZ_BUILD names another
# build folder with the targets.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${FUZZ_BUILD:-build/fuzz}"
bin="$build/tests/fuzz"

names=()
for target in "$bin"/*_fuzz; do
  [ -x "$target" ] || continue
  name="$(basename "$target" _fuzz)"
  [ -d "tests/fuzz/corpus/$name" ] || { echo "fuzz: $name has no corpus in tests/fuzz/corpus/$name" >&2; exit 2; }
  names+=("$name")
done
[ ${#names[@]} -gt 0 ] || { echo "fuzz: no targets in $bin; build them with scripts/setup.sh fuzz" >&2; exit 2; }

if [ "${1:-}" = "--minutes" ]; then
  minutes="${2:?--minutes needs a number}"
  shift 2
  [ $# -eq 0 ] || names=("$@")
  out="$build/campaign"
  pids=()
  for name in "${names[@]}"; do
    rm -rf "$out/$name" && mkdir -p "$out/$name/corpus" "$out/$name/findings"
    "$bin/${name}_fuzz" -max_total_time=$((minutes * 60)) -print_final_stats=1 \
      -artifact_prefix="$out/$name/findings/" "$out/$name/corpus" "tests/fuzz/corpus/$name" \
      >"$out/$name/log.txt" 2>&1 &
    pids+=($!)
  done
  status=0
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  for name in "${names[@]}"; do
    stats="$(grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$out/$name/log.txt" | tail -2 | tr '\n' ' ')"
    echo "fuzz: $name: $stats findings: $(ls "$out/$name/findings" | wc -l)"
  done
  exit $status
fi

runs="${1:-2000}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for name in "${names[@]}"; do
  mkdir -p "$scratch/$name"
  mkdir -p "$build/findings"
  if ! "$bin/${name}_fuzz" -seed=1 -runs="$runs" -artifact_prefix="$build/findings/" "$scratch/$name" "tests/fuzz/corpus/$name" \
      >"$scratch/$name.log" 2>&1; then
    cat "$scratch/$name.log" >&2
    echo "fuzz: $name failed; the input that did it is in $build/findings/" >&2
    exit 1
  fi
  echo "fuzz: $name: $(grep -E '^Done' "$scratch/$name.log")"
done
