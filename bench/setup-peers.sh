#!/usr/bin/env bash
# Installs the other plotting programs that the side-by-side benchmarks run
# as peers: gnuplot (with its X11 window), matplotlib (with the Tk window) and
# Veusz, all from Debian. Only the benchmarks use them; the program, its build
# and its tests never do. Only missing packages are installed.
set -euo pipefail
PEERS=(
  gnuplot-x11
  python3-matplotlib python3-tk
  veusz
)
missing=()
for p in "${PEERS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing the peers: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  # Another install may hold the package lock for a while: wait for it.
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
