#!/usr/bin/env bash
# Installs the Debian packages of the peer programs that the side-by-side
# benchmarks run (never needed by the build or the tests); only missing ones.
set -euo pipefail
exec "$(dirname "$0")/../scripts/setup.sh" python3-numpy python3-scipy
