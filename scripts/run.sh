#!/usr/bin/env bash
# Installs what is missing, builds, and shows a bundled sample figure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
figure="${1:-Samples/Spline.qpf}"
exec build/main/app/quillplot --dump "$figure"
