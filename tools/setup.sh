#!/usr/bin/env bash
# Installs what the build and the tests need on a fresh Debian machine.
#
#   bash tools/setup.sh                              the build and test packages
#   bash tools/setup.sh --no-recommends PACKAGE...   other packages, without their recommendations
set -euo pipefail
options=()
if [ "${1:-}" = "--no-recommends" ]; then
  options+=(--no-install-recommends)
  shift
fi
if [ $# -gt 0 ]; then
  packages=("$@")
else
  packages=(build-essential cmake ninja-build clang libclang-rt-dev libgtest-dev libgmock-dev
            libwxgtk3.2-dev libpugixml-dev libsqlite3-dev xvfb xauth)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${options[@]}" "${missing[@]}"
fi
