#!/usr/bin/env bash
# Runs the app for a person against the demo service: in a window when there is a
# display, otherwise a headless tour that writes screenshots to demo-out/.
set -euo pipefail
BUILD=$(cd "${1:?build folder}" && pwd)
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT="$ROOT/demo-out"
# Each run starts with an empty folder; the run before stays one step behind.
if [ -d "$OUT" ]; then
  rm -rf "$OUT.previous"
  mv "$OUT" "$OUT.previous"
fi
mkdir -p "$OUT"

# The demo service on a free loopback port, stopped whatever way this script ends.
SERVICE_OUT="$OUT/service.out"
"$BUILD/vexo-demo-service" --port 0 --catalog "$ROOT/service/catalog" --log "$OUT/service-requests.log" \
  > "$SERVICE_OUT" 2>&1 &
SERVICE_PID=$!
trap 'kill $SERVICE_PID 2>/dev/null || true; wait $SERVICE_PID 2>/dev/null || true' EXIT
PORT=""
for _ in $(seq 1 100); do
  PORT=$(sed -n 's/^listening on \([0-9]*\)$/\1/p' "$SERVICE_OUT" | head -n 1)
  [ -n "$PORT" ] && break
  kill -0 $SERVICE_PID 2>/dev/null || { cat "$SERVICE_OUT"; echo "the demo service did not start"; exit 1; }
  sleep 0.1
done
[ -n "$PORT" ] || { echo "the demo service did not report its port"; exit 1; }

# The demo settings, pointed at the port the service got.
sed "s#127.0.0.1:8750#127.0.0.1:$PORT#g" "$ROOT/config/demo.json" > "$OUT/settings.json"
ARGS=(--config "$OUT/settings.json" --device "$ROOT/config/device.json" --host-log "$OUT/host-log.jsonl")
echo "demo service on 127.0.0.1:$PORT (requests in $OUT/service-requests.log)"
echo "this run writes to $OUT (the run before is in $OUT.previous)"

if [ -n "${DISPLAY:-}" ]; then
  echo "F12 in the window writes a screenshot to $OUT"
  "$BUILD/vexo-sim" "${ARGS[@]}" --window --shots "$OUT"
  exit 0
fi

# The tour writes its screenshots and tree dumps into the folder it runs in.
(cd "$OUT" && "$BUILD/vexo-sim" "${ARGS[@]}" --script "$ROOT/tools/demo-tour.txt")
echo "screenshots and tree dumps are in $OUT"
