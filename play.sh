#!/usr/bin/env bash
# Sets up, builds and starts the game. Options go on to quorvel (see ./play.sh --help).
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"
quorvel_install "${quorvel_build_packages[@]}" "${quorvel_play_packages[@]}"
quorvel_build "$quorvel_root/build" -DBUILD_TESTING=OFF -DQUORVEL_BENCH=OFF >&2
exec "$quorvel_root/build/quorvel" "$@"
