#!/usr/bin/env bash
# Builds the Debian packages dorava and dorava-tools into build-deb/ (CPack), from the build tree
# the test command uses, and checks them with lintian.
#   scripts/package.sh                  build/ (configured and built here when needed)
#   scripts/package.sh --builddir DIR   another build tree
# Install: apt-get install ./build-deb/dorava_*.deb (and ./build-deb/dorava-tools_*.deb).
set -euo pipefail
cd "$(dirname "$0")/.."

builddir=build
while [ $# -gt 0 ]; do
  case "$1" in
    --builddir) builddir="$2"; shift ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/install-deps.sh

if [ -f "$builddir/CMakeCache.txt" ]; then
  # Configured again with its own settings: help2man and rsvg-convert may be new since.
  cmake "$builddir" >/dev/null
else
  cmake -S . -B "$builddir" -G Ninja -DDORAVA_WERROR=ON >/dev/null
fi
# Only what the packages hold: a tree the tests were built in has nothing left to do here.
cmake --build "$builddir" -j "$(nproc)" \
  --target dorava dorava-demo-server dorava-call dorava_package_files

rm -rf build-deb
cpack --config "$builddir/CPackConfig.cmake" -B "$PWD/build-deb"
rm -rf build-deb/_CPack_Packages

shopt -s nullglob
debs=(build-deb/*.deb)
if [ ${#debs[@]} -ne 2 ]; then
  echo "expected two packages in build-deb/, found: ${debs[*]:-none}" >&2
  exit 1
fi
# An error fails the packaging; warnings and notes are printed.
lintian --fail-on error "${debs[@]}"
echo "Packages: ${debs[*]}"
