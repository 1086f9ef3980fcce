#!/usr/bin/env bash
# Installs the dependencies, builds the client and starts it against the bundled demo server
# (user DEMO, password 1234). Arguments go to the client, e.g. `--demo-type 1` for the
# salesperson demo (user SATICI, password 1234) or `--help`.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target dorava dorava-demo-server

exec build/app/dorava --demo "$@"
