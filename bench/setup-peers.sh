#!/usr/bin/env bash
# Installs the peer programs that bench/run sets Quillplot beside, all from
# Debian: gnuplot (without X11: it draws to files), matplotlib, scipy and
# numpy, and muparser for formula evaluation. Only the benchmarks use them;
# the program, its build and its tests never do. Only missing packages are
# installed.
set -euo pipefail
exec "$(dirname "$0")/../scripts/setup.sh" gnuplot-nox python3-matplotlib python3-scipy python3-numpy libmuparser-dev
