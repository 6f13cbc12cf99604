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
# Installed means installed: a package removed but for its configuration
# files is missing too.
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f '${db:Status-Status}\n' "$p" 2>/dev/null | grep -qx installed || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0

echo "== Installing ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null ||
    { echo "tools/setup.sh: ${missing[*]} missing, and installing them needs root or sudo" >&2; exit 1; }
  SUDO="sudo"
fi
{ $SUDO apt-get update -q &&
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${options[@]}" "${missing[@]}"; } >&2 ||
  { echo "tools/setup.sh: could not install ${missing[*]}" >&2; exit 1; }
