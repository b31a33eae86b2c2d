#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and play need.
# Idempotent: apt-get update runs only when something is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  clang libclang-rt-14-dev llvm
  libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev
  nlohmann-json3-dev libsimdjson-dev libssl-dev libsqlite3-dev
  libcurl4-openssl-dev libpugixml-dev libzip-dev zlib1g-dev libfmt-dev libpng-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libx11-dev libasound2-dev
  fonts-noto-cjk ccache librsvg2-bin tzdata
  imagemagick xvfb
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

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
