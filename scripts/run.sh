#!/usr/bin/env bash
# Installs what is missing, builds, and shows the bundled sample figures.
#
# With a display ($DISPLAY or $WAYLAND_DISPLAY set) it opens the window on a
# sample figure (Samples/Legend.qpf, or the figure given); the other samples
# are in File > Recent Files. Without one it draws every sample to a PNG
# image under build/main/samples/ and prints the figure given
# (Samples/Spline.qpf by default) as its JSON dump.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
program=build/main/app/quillplot
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "${1:-Samples/Legend.qpf}"
fi
out=build/main/samples
mkdir -p "$out"
for figure in Default.qpf Samples/*.qpf; do
  name=$(basename "$figure" .qpf)
  "$program" --export "$out/$name.png" "$figure"
  echo "drew $out/$name.png"
done
figure="${1:-Samples/Spline.qpf}"
exec "$program" --dump "$figure"
