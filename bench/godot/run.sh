#!/bin/bash
# Frames a second of Godot 3 on a scene like the city's (bench.gd: 282 boxes, 8 omni lights, a
# sun with shadows) beside our own city, "Day_Scene" and garage, one after the other under the
# same virtual display, vsync off in both; ROUNDS times, with the medians at the end.
#   bench/godot/run.sh            (or: make godot-bench; SECONDS_EACH=10 ROUNDS=3 by default)
# Installs Godot 3 (Debian's godot3) when it is missing, and builds our Release binary in build-rel/.
set -euo pipefail
cd "$(dirname "$0")/../.."
SECONDS_EACH=${SECONDS_EACH:-10}
ROUNDS=${ROUNDS:-3}
SCREEN="-screen 0 1280x720x24"

if ! command -v godot3 >/dev/null; then
    sudo=""
    [ "$(id -u)" = 0 ] || sudo=sudo
    $sudo apt-get install -y godot3 >&2
fi
command -v xvfb-run >/dev/null || { echo "run.sh: xvfb-run is missing (tools/setup.sh installs it)" >&2; exit 1; }
cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-rel -j "${JOBS:-6}" --target carpark >&2

# One figure: the frames a second a line of the form "...: N frames, F frames a second, ..." gives.
rate() { sed -n 's/^[a-z]*: [0-9]* frames, \([0-9.]*\) frames a second.*/\1/p' | tail -1; }
names=(godot Scene_Morning Day_Scene Garage)
declare -A rates
for round in $(seq "$ROUNDS"); do
    for name in "${names[@]}"; do
        if [ "$name" = godot ]; then
            r=$(xvfb-run -a -s "$SCREEN" godot3 --audio-driver Dummy --path bench/godot -s bench.gd -- "$SECONDS_EACH" 2>/dev/null | rate)
        else
            r=$(xvfb-run -a -s "$SCREEN" build-rel/bin/carpark play --scene "$name" --bench "$SECONDS_EACH" 2>/dev/null | rate)
        fi
        echo "round $round: $name ${r:-failed} frames a second"
        rates[$name]="${rates[$name]:-} ${r:-0}"
    done
done
median() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR]=$1} END {print NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
godot=$(echo "${rates[godot]}" | median)
echo
printf '%-16s %10s %14s\n' scene "frames/s" "x Godot's"
for name in "${names[@]}"; do
    m=$(echo "${rates[$name]}" | median)
    printf '%-16s %10s %14s\n' "$name" "$m" "$(awk -v a="$m" -v b="$godot" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }')"
done
