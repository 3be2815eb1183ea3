#!/usr/bin/env bash
# Sets up, builds and starts the game. Options go on to quorvel (see ./play.sh --help);
# ./play.sh --web builds the browser edition and serves it on http://127.0.0.1:8080/.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"
if [ "${1:-}" = "--web" ]; then
  # The browser edition, served from this machine only.
  quorvel_install "${quorvel_build_packages[@]}" "${quorvel_web_packages[@]}" python3-minimal
  quorvel_build_web "$quorvel_root/build-web" >&2
  echo "Quorvel is at http://127.0.0.1:8080/ (Ctrl+C stops the server)"
  exec /usr/bin/python3 -m http.server 8080 --bind 127.0.0.1 \
    --directory "$quorvel_root/build-web/site" >/dev/null
fi
quorvel_install "${quorvel_build_packages[@]}" "${quorvel_play_packages[@]}"
# A folder of its own, so the game never turns the test build into one without tests.
quorvel_build "$quorvel_root/build-play" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >&2
exec "$quorvel_root/build-play/quorvel" "$@"
