#!/usr/bin/env bash
# Installs what is missing, builds, and shows the bundled sample figures:
# each is drawn to a PNG image under build/main/samples/ and the figure given
# (Samples/Spline.qpf by default) is printed as its JSON dump.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
program=build/main/app/quillplot
out=build/main/samples
mkdir -p "$out"
for figure in Default.qpf Samples/*.qpf; do
  name=$(basename "$figure" .qpf)
  "$program" --export "$out/$name.png" "$figure"
  echo "drew $out/$name.png"
done
figure="${1:-Samples/Spline.qpf}"
exec "$program" --dump "$figure"
