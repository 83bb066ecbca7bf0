#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when run as root and any is
# missing. Without root it only reports what is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ g++-multilib binutils pkg-config time
  libgtest-dev libgmock-dev libbenchmark-dev
  libcups2-dev libpng-dev nlohmann-json3-dev
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages (run as root to install them): ${missing[*]}" >&2
  exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
