#!/usr/bin/env bash
# Sets up, builds and starts the game. Options go on to quorvel (see ./play.sh --help).
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"
quorvel_install "${quorvel_build_packages[@]}" "${quorvel_play_packages[@]}"
# A folder of its own, so the game never turns the test build into one without tests.
quorvel_build "$quorvel_root/build-play" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >&2
exec "$quorvel_root/build-play/quorvel" "$@"
