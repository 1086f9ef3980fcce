#!/usr/bin/env bash
# Installs the dependencies, builds the client and starts it. Arguments go to the client.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"

if [ -x build/app/dorava ]; then
  exec build/app/dorava "$@"
fi
echo "The client window is not built yet; what exists is listed below." >&2
find build -maxdepth 3 -type f -perm -u+x -name 'dorava*' -o -maxdepth 3 -type f -perm -u+x -name '*-demo' | sort >&2
