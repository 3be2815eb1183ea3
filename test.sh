#!/usr/bin/env bash
# Sets up, builds and runs every test: the suite, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, a release build with its Debian package checked by lintian, and a
# short run of each fuzzer. The benchmarks are built, not run.
#
# ./test.sh --quick is the loop for editing: one build (in build-quick), then the unit tests and
# the terminal tests in tmux; no browser, window sessions, soak, sanitizers, package or fuzzers.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"

case "${1:-}" in
  "") ;;
  --quick)
    quorvel_install "${quorvel_build_packages[@]}" "${quorvel_test_packages[@]}"
    quorvel_build "$quorvel_root/build-quick" -DBUILD_TESTING=ON -DQUORVEL_WERROR=ON
    exec ctest --test-dir "$quorvel_root/build-quick" --output-on-failure \
      --parallel "$(nproc 2>/dev/null || echo 2)" --label-exclude 'soak|window'
    ;;
  *)
    echo "usage: $0 [--quick]" >&2
    exit 2
    ;;
esac
quorvel_install "${quorvel_build_packages[@]}" "${quorvel_test_packages[@]}" \
  "${quorvel_check_packages[@]}" "${quorvel_web_packages[@]}" "${quorvel_browser_packages[@]}"

# The browser edition first: the suite plays it in headless Chromium.
quorvel_build_web "$quorvel_root/build-web" -DQUORVEL_WERROR=ON
quorvel_build "$quorvel_root/build" -DBUILD_TESTING=ON -DQUORVEL_BENCH=ON -DQUORVEL_WERROR=ON \
  -DQUORVEL_WEB_SITE="$quorvel_root/build-web/site"
ctest --test-dir "$quorvel_root/build" --output-on-failure --parallel 2

# Sanitizer reports go to files: the program under tmux sends its standard error to its log, and
# a report there would go unseen. Any report fails the run, even from a test that passed.
sanitized=$quorvel_root/build-asan
reports=$sanitized/sanitizer-reports
quorvel_build "$sanitized" -DBUILD_TESTING=ON -DQUORVEL_SANITIZE=ON -DQUORVEL_WERROR=ON
rm -rf "$reports"
mkdir -p "$reports"
asan_checks=detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
sanitized_status=0
ASAN_OPTIONS="log_path=$reports/asan:$asan_checks" \
  UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir "$sanitized" --output-on-failure --parallel 2 || sanitized_status=$?
if compgen -G "$reports/*" >/dev/null; then
  cat "$reports"/* >&2
  sanitized_status=1
fi
[ "$sanitized_status" -eq 0 ] || exit "$sanitized_status"

# A packager's build, made as the README says: the release type with g++ (the fuzz build covers
# clang), built from clean so that every warning shows. A release hardens itself, so the package
# must be free of lintian's findings but for the one misspelling the game shows on purpose, and
# the build must not warn: it prints to every player who runs ./play.sh.
release=$quorvel_root/build-release
release_log=$release/build.log
rm -rf "$release"
mkdir -p "$release"
quorvel_build "$release" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DBUILD_TESTING=OFF 2>&1 |
  tee "$release_log"
if grep -q 'warning:' "$release_log"; then
  echo "test.sh: the release build warns (see $release_log)" >&2
  exit 1
fi
rm -f "$release"/quorvel_*.deb
(cd "$release" && cpack -G DEB >/dev/null)
# Every finding is printed and judged below; lintian fails the run only when it cannot check.
lintian_tags=$(lintian --fail-on none --display-info "$release"/quorvel_*.deb)
printf '%s\n' "$lintian_tags"
if printf '%s\n' "$lintian_tags" | grep -v '^$' |
  grep -qv '^I: quorvel: spelling-error-in-binary sucessfully successfully '; then
  echo "test.sh: lintian finds more in the package than the game's own spelling" >&2
  exit 1
fi

quorvel_build_target "$quorvel_root/build-fuzz" quorvel_fuzzers -DCMAKE_CXX_COMPILER=clang++ \
  -DBUILD_TESTING=OFF -DQUORVEL_FUZZ=ON
"$quorvel_root/fuzz/run.sh" "$quorvel_root/build-fuzz" 20
