#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"
quorvel_install "${quorvel_build_packages[@]}" "${quorvel_test_packages[@]}"
quorvel_build "$quorvel_root/build" -DBUILD_TESTING=ON
ctest --test-dir "$quorvel_root/build" --output-on-failure --parallel 2
