#!/usr/bin/env bash
# Sets up, builds and starts the game. Options go on to quorvel (see ./play.sh --help);
# ./play.sh --web [--port N] builds the browser edition and serves it on
# http://127.0.0.1:8080/ (or port N).
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"
if [ "${1:-}" = "--web" ]; then
  # The browser edition, served from this machine only; --port N picks the port.
  shift
  if [ "$#" -ne 0 ] && ! { [ "$#" -eq 2 ] && [ "$1" = "--port" ]; }; then
    echo "play.sh: --web takes only --port N" >&2
    exit 1
  fi
  quorvel_install "${quorvel_build_packages[@]}" "${quorvel_web_packages[@]}" python3-minimal
  quorvel_build_web "$quorvel_root/build-web" >&2
  exec /usr/bin/python3 "$quorvel_root/tools/serve_site.py" "$quorvel_root/build-web/site" "$@"
fi
quorvel_install "${quorvel_build_packages[@]}" "${quorvel_play_packages[@]}"
# A folder of its own, so the game never turns the test build into one without tests.
quorvel_build "$quorvel_root/build-play" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >&2
exec "$quorvel_root/build-play/quorvel" "$@"
