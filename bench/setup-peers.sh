#!/usr/bin/env bash
# Installs the Debian packages of the peer programs that the side-by-side
# benchmarks run (never needed by the build or the tests). Only missing
# packages are installed, so a second run costs a dpkg query.
set -euo pipefail
PKGS=(
  python3-numpy python3-scipy
)
missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
