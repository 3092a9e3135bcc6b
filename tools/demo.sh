#!/usr/bin/env bash
# Runs the app for a person against the demo service: in a window when there is a
# display, otherwise a headless tour that writes screenshots to demo-out/.
set -euo pipefail
BUILD=${1:?build folder}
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

cat > "$OUT/tour.txt" <<TOUR
wait 1
shot $OUT/01-splash.png
wait-for scene VexoSceneMain 40
wait 2.5
shot $OUT/02-main-frame.png
# The first-use hints go with a tap.
tap 320 568
wait 0.5
tap 320 568
wait 0.5
shot $OUT/03-live-tv.png
tap 60 61
wait 0.8
shot $OUT/04-menu-ring.png
tap 60 61
wait 0.8
drag 420 900 330 900 0.4 8
wait 1
shot $OUT/05-channel-turned.png
tap 320 780
wait 2
shot $OUT/06-play-request.png
tree $OUT/06-play-request.json
# The video station: the hot section; the first touch takes its hint away.
tap 60 61
wait 0.8
tap 148 340
wait 3
shot $OUT/07-station-hot.png
tap 320 600
wait 0.5
# A poster opens its detail view, which plays it at once.
tap 108 900
wait 4
shot $OUT/08-detail-playing.png
# Back (the station menu is still open), the drama section and a series with its
# numbered grid.
tap 60 1092
wait 3
tap 270 60
wait 3
shot $OUT/09-drama-section.png
tap 532 580
wait 4
shot $OUT/10-series-grid.png
# Back, the collapsed station menu opened, the movie section's genre grid, and one genre.
tap 60 1092
wait 3
tap 170 60
wait 0.8
tap 370 60
wait 3
shot $OUT/11-movie-genres.png
tap 320 600
wait 3
shot $OUT/12-genre.png
# The free zone.
tap 60 61
wait 0.8
tap 365 64
wait 3
shot $OUT/13-free-zone.png
tree $OUT/13-free-zone.json
# The promotions, then the first promotion's detail.
tap 60 61
wait 0.8
tap 246 278
wait 3
shot $OUT/14-promotions.png
tap 160 900
wait 3
shot $OUT/15-promotion-detail.png
# The settings page of the personal area; a member signs in.
tap 60 61
wait 0.8
tap 323 183
wait 2
shot $OUT/16-settings.png
tap 320 1010
wait 0.5
tap 320 896
type member@vexo.tw
tap 320 804
type vexo1234
tap 180 616
wait 3
shot $OUT/17-signed-in.png
# The member's favourites in edit mode, two of them chosen.
tap 270 60
wait 3
shot $OUT/18-favourites.png
tap 580 1092
wait 0.5
tap 108 880
tap 320 880
wait 0.5
shot $OUT/19-favourites-edit.png
tree $OUT/19-favourites-edit.json
TOUR
"$BUILD/vexo-sim" "${ARGS[@]}" --script "$OUT/tour.txt"
echo "screenshots and tree dumps are in $OUT"
