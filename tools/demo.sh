#!/usr/bin/env bash
# Runs the app for a person: in a window when there is a display, otherwise a headless
# tour that writes screenshots to demo-out/.
set -euo pipefail
BUILD=${1:?build folder}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT="$ROOT/demo-out"
SIM="$BUILD/vexo-sim"
ARGS=(--config "$ROOT/config/demo.json" --device "$ROOT/config/device.json")

if [ -n "${DISPLAY:-}" ]; then
  exec "$SIM" "${ARGS[@]}" --window
fi

mkdir -p "$OUT"
cat > "$OUT/tour.txt" <<TOUR
wait 1
shot $OUT/01-splash.png
tree $OUT/01-splash.json
TOUR
"$SIM" "${ARGS[@]}" --host-log "$OUT/host-log.jsonl" --script "$OUT/tour.txt"
echo "screenshots and tree dumps are in $OUT"
