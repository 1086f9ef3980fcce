#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test headless through ctest; as
# root, then builds the Debian packages and tests them installed (scripts/smoke-installed.sh).
#   scripts/test.sh              normal build in build/
#   scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
# Extra arguments after `--` go to ctest (for example `-- -R grid`).
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=OFF
builddir=build
ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) sanitize=ON; builddir=build-asan ;;
    --) shift; ctest_args=("$@"); break ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/install-deps.sh

cmake -S . -B "$builddir" -G Ninja -DDORAVA_WERROR=ON -DDORAVA_SANITIZE="$sanitize" >/dev/null
cmake --build "$builddir" -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
if [ "$sanitize" = ON ]; then
  # Leak detection on. What outlives a run on purpose in libraries outside this project is
  # suppressed, each entry with its reason, in scripts/lsan.supp; leaks of our own fail the test.
  # Qt's libraries have no frame pointers: the slow unwinder gives leak reports whole stacks,
  # which the suppressions match by function name.
  export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:abort_on_error=1
  # Where a test draws through OpenGL (the X server test), Mesa's llvmpipe registers its JIT
  # code's frames with libgcc; the slow unwinder then ends up in libgcc's frame lookup, which
  # allocates under its own lock, and the allocation unwinds again: the test hangs. softpipe
  # draws the same without a JIT.
  export GALLIUM_DRIVER=softpipe
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
(cd "$builddir" && ctest --output-on-failure --no-tests=error -j "$(nproc)" "${ctest_args[@]}")

# The Debian packages, made from this build, installed on this machine and checked there: only
# as root where apt-get works (CI), for the whole normal run (not the sanitizer build, not a run
# of chosen tests).
if [ "$sanitize" = OFF ] && [ ${#ctest_args[@]} -eq 0 ] && [ "$(id -u)" -eq 0 ] &&
  command -v apt-get >/dev/null; then
  bash scripts/package.sh --builddir "$builddir"
  bash scripts/smoke-installed.sh
fi
