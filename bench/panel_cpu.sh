#!/usr/bin/env bash
# The front panel's cost against the receiver's, in one run, on a 2.4 MS/s
# cu8 recording made with iqgen (played in a loop), 60 spectrum lines a
# second, AM:
#   (a) the receiver alone as fast as it goes on one core (zd_bench's
#       BM_ReceiverCu8 and BM_ReceiverCu8Mode: times faster than real time);
#   (b) the receiver alone at real time with the sound device, no panel
#       (zd_engine_paced): CPU share of one core;
#   (c) the whole panel at real time in an SDL window on its own Xvfb
#       display, with the sound device: CPU share of one core;
# and the ratio c / b. The shares are user + system time of the process
# (/proc/PID/stat) over SECONDS of wall time after WARMUP seconds.
# The sound device is SDL's dummy driver (it takes the audio at its real
# rate), unless SDL_AUDIODRIVER names another.
#   bench/panel_cpu.sh [BUILD_DIR [SECONDS [WARMUP]]]   (build/release, 20 s, 3 s)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$src/build/release}" && pwd)
seconds=${2:-20}
warmup=${3:-3}
for tool in Xvfb; do
  command -v "$tool" >/dev/null || { echo "panel_cpu: $tool is not installed" >&2; exit 1; }
done
for program in frontpanel iqgen zd_bench zd_engine_paced; do
  [[ -x "$build/bin/$program" ]] || { echo "panel_cpu: no $build/bin/$program: build it first" >&2; exit 1; }
done
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
work=$(mktemp -d /tmp/zd-panel-cpu-XXXXXX)
app_pid="" xvfb_pid=""
cleanup() {
  # Only what this script started, by process id.
  for pid in $app_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }  # after the command name, which has no spaces here
now() { date +%s.%N; }
rate=2400000 center=7200000 tune=7240000 lines=60

"$build/bin/iqgen" "$work/band.cu8" --format cu8 --rate "$rate" --center "$center" --seconds 4 >/dev/null

# share PID: the CPU share of one core of the running process PID over
# $seconds after $warmup, as a number of per cent.
share() {
  sleep "$warmup"
  local c0 t0 c1 t1
  c0=$(cpu_ticks "$1") t0=$(now)
  sleep "$seconds"
  c1=$(cpu_ticks "$1") t1=$(now)
  awk -v c=$((c1 - c0)) -v hz="$ticks" -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.1f", 100 * c / hz / (t1 - t0) }'
}

echo "panel_cpu: $build_type build, 2.4 MS/s cu8, $lines lines/s, AM; sound: SDL's '$SDL_AUDIODRIVER' audio driver"
echo "(a) the receiver alone, as fast as it goes on one core (times real time):"
pin=()
command -v taskset >/dev/null && pin=(taskset -c "$(($(nproc) - 1))")
"${pin[@]}" "$build/bin/zd_bench" --benchmark_filter='^BM_ReceiverCu8' --benchmark_min_time=1 \
  --benchmark_format=json 2>/dev/null >"$work/a.json"
python3 - "$work/a.json" <<'PY'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    what = b.get("label") or "AM, 9 kHz"
    print(f"  {what:10s} {b['x_real_time']:7.1f} x real time")
PY

echo "(b) the receiver alone at real time, with sound, no panel:"
"$build/bin/zd_engine_paced" "$work/band.cu8" "$rate" "$center" $((warmup + seconds + 2)) "$lines" "$tune" \
  >"$work/b.out" 2>&1 &
app_pid=$!
b=$(share "$app_pid")
wait "$app_pid" || { cat "$work/b.out" >&2; exit 1; }
app_pid=""
echo "  $b % of one core ($(sed -n 's/^zd_engine_paced: \(.*lines\) in.*/\1/p' "$work/b.out"))"

echo "(c) the whole panel at real time in a window (Xvfb), with sound:"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
until [[ -s "$work/display" ]]; do sleep 0.1; done
export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
"$build/bin/frontpanel" --iq "$work/band.cu8" --format cu8 --rate "$rate" --center "$center" --tune "$tune" \
  --mode AM --lines "$lines" --seconds $((warmup + seconds + 2)) >"$work/c.out" 2>&1 &
app_pid=$!
c=$(share "$app_pid")
wait "$app_pid" || { cat "$work/c.out" >&2; exit 1; }
app_pid=""
if grep -q "running headless" "$work/c.out"; then
  echo "panel_cpu: the panel found no window: $(cat "$work/c.out")" >&2
  exit 1
fi
echo "  $c % of one core ($(sed -n 's/^frontpanel: \(.*lines\) in.*/\1/p' "$work/c.out"))"
kill "$xvfb_pid" 2>/dev/null || true
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
awk -v b="$b" -v c="$c" 'BEGIN { printf "ratio c / b: %.2f\n", (b > 0 ? c / b : 0) }'
