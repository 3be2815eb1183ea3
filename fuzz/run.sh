#!/usr/bin/env bash
# Runs the fuzzers on their seed corpora for a while, side by side; fails if any of them crashes.
#   fuzz/run.sh BUILD_DIR [SECONDS] [FUZZER...]
# BUILD_DIR is a tree configured with -DCMAKE_CXX_COMPILER=clang++ -DQUORVEL_FUZZ=ON and built with
# --target quorvel_fuzzers. The inputs a run finds go to BUILD_DIR/fuzz-found, never into the
# committed corpus; a crashing input goes to BUILD_DIR/fuzz-crashes, and its log names it.
set -euo pipefail

fuzz_dir=$(cd "$(dirname "$0")" && pwd)
build_dir=$(cd "${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS] [FUZZER...]}" && pwd)
seconds=${2:-20}
shift $(($# < 2 ? $# : 2))
fuzzers=("$@")
[ "${#fuzzers[@]}" -gt 0 ] || fuzzers=(bank_reader music_string input_decoder console)

declare -A running
for name in "${fuzzers[@]}"; do
  mkdir -p "$build_dir/fuzz-found/$name" "$build_dir/fuzz-crashes/$name"
  # A single input that takes 10 s counts as a hang.
  "$build_dir/fuzz/${name}_fuzzer" -max_total_time="$seconds" -timeout=10 \
    -artifact_prefix="$build_dir/fuzz-crashes/$name/" \
    "$build_dir/fuzz-found/$name" "$fuzz_dir/corpus/$name" >"$build_dir/fuzz-$name.log" 2>&1 &
  running[$name]=$!
done

failed=0
for name in "${fuzzers[@]}"; do
  if wait "${running[$name]}"; then
    echo "fuzz $name: $(grep -Eo 'Done [0-9]+ runs in [0-9]+ second' "$build_dir/fuzz-$name.log"), no crash"
  else
    echo "fuzz $name: FAILED, see $build_dir/fuzz-$name.log" >&2
    tail -n 40 "$build_dir/fuzz-$name.log" >&2
    failed=1
  fi
done
exit "$failed"
