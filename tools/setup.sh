#!/usr/bin/env bash
# Sourced by play.sh and test.sh: installs what the build needs on Debian, then configures.
set -euo pipefail

# Packages for building and playing; test.sh adds its own.
quorvel_build_packages=(g++ cmake make pkg-config libncurses-dev libsdl2-dev libx11-dev
  zlib1g-dev console-setup-linux)
quorvel_play_packages=(cups-client ncurses-term)
quorvel_test_packages=(googletest libgtest-dev libgmock-dev tmux python3-pyte xvfb xauth xdotool
  imagemagick openbox wmctrl libxfixes-dev)
# The fuzzers (libFuzzer comes with clang's runtime), the benchmarks, and the Debian package's
# tools and checker.
quorvel_check_packages=(clang libclang-rt-dev libbenchmark-dev dpkg-dev lintian)
# The browser edition, and the browser that tests it.
quorvel_web_packages=(emscripten)
quorvel_browser_packages=(chromium chromium-driver python3-selenium)

quorvel_missing_packages() {
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      printf '%s\n' "$package"
    fi
  done
}

# Installs the packages that are missing when run as root; otherwise says how and stops.
quorvel_install() {
  local missing
  mapfile -t missing < <(quorvel_missing_packages "$@")
  [ "${#missing[@]}" -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Quorvel needs these Debian packages first:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null >&2
}

# Configures the tree in the given directory, with any extra CMake arguments, and builds one
# target of it.
quorvel_build_target() {
  local build_dir=$1 target=$2
  shift 2
  cmake -S "$quorvel_root" -B "$build_dir" "$@" >/dev/null
  cmake --build "$build_dir" --target "$target" --parallel "$(nproc 2>/dev/null || echo 2)"
}

# Configures and builds the whole tree in the given directory, with any extra CMake arguments.
quorvel_build() {
  local build_dir=$1
  shift
  quorvel_build_target "$build_dir" all "$@"
}

# Configures and builds the browser edition in the given directory, with any extra CMake
# arguments: the page in DIR/site.
quorvel_build_web() {
  local build_dir=$1
  shift
  # Debian's emscripten finds its JavaScript modules there.
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  emcmake cmake -S "$quorvel_root" -B "$build_dir" -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release \
    "$@" >/dev/null
  cmake --build "$build_dir" --parallel "$(nproc 2>/dev/null || echo 2)"
}

quorvel_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
