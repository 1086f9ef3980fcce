#!/usr/bin/env bash
# Installs every package the build, the client, the tests and the Debian packaging need
# (Debian 12).
# A no-op when everything is already present, so the README commands can run it every time.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git ca-certificates openssl
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libqt6sql6-sqlite libqt6svg6-dev
  qt6-webengine-dev qt6-webengine-dev-tools qt6-httpserver-dev qt6-websockets-dev
  qt6-image-formats-plugins qt6-translations-l10n libgl-dev
  libcpp-httplib-dev libssl-dev zlib1g-dev libbrotli-dev
  libfreexl-dev libzip-dev python3-openpyxl qt6-pdf-dev libsimdjson-dev qt6-charts-dev
  fonts-dejavu-core fonts-liberation2 xvfb xauth openbox xdotool libxcb1-dev tzdata
  clang clang-format libclang-rt-14-dev
  dpkg-dev lintian desktop-file-utils appstream help2man librsvg2-bin man-db
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run this script as root (or install them with apt-get)." >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
