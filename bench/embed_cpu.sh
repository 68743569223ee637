#!/usr/bin/env bash
# CPU share of one core of a form with a moving S-meter, embedded in a Qt 6
# program (examples/qt) and in a plain SDL2 program (examples/embed), each
# in a window on its own Xvfb display, one after the other: user + system
# time of the process (/proc/PID/stat) over a fixed wall time, after a
# second of warm-up.
#   bench/embed_cpu.sh [BUILD_DIR [SECONDS]]   (default build/release, 10 s)
# The Qt example is built against an install of BUILD_DIR into a scratch
# directory, with BUILD_DIR's build type; the SDL example is BUILD_DIR's.
# The Qt example runs at 60 readings a second and, like for like, at the
# SDL example's 25 (its S-meter's timer ticks every 40 ms).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$src/build/release}" && pwd)
seconds=${2:-10}
scratch=$build/bench-embed-cpu
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "embed_cpu: $tool is not installed" >&2; exit 1; }
done
sdl_example=$build/bin/embed_example
[[ -x "$sdl_example" ]] || { echo "embed_cpu: no $sdl_example (a build with SDL2)" >&2; exit 1; }
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")

rm -rf "$scratch"
mkdir -p "$scratch/run"
chmod 700 "$scratch/run"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
cmake -S "$src/examples/qt" -B "$scratch/qt" -G Ninja -DCMAKE_PREFIX_PATH="$scratch/prefix" \
      -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
cmake --build "$scratch/qt" >/dev/null

xvfb_pid="" app_pid=""
cleanup() {
  # Only what this script started, by process id.
  for pid in $app_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$scratch/run
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }  # after the command name, which has no spaces here
now() { date +%s.%N; }

# measure NAME WINDOW_TITLE COMMAND...: prints the command's CPU share.
measure() {
  local name=$1 title=$2
  shift 2
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
  xvfb_pid=$!
  until [[ -s "$scratch/display" ]]; do sleep 0.1; done
  export DISPLAY=":$(tr -dc '0-9' <"$scratch/display")"
  "$@" >"$scratch/out" 2>/dev/null &
  app_pid=$!
  local window
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "$title" | head -1)
  sleep 1
  local c0 t0 c1 t1
  c0=$(cpu_ticks "$app_pid") t0=$(now)
  sleep "$seconds"
  c1=$(cpu_ticks "$app_pid") t1=$(now)
  python3 "$src/tests/e2e/xwindow.py" close "$window"
  wait "$app_pid"
  app_pid=""
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  rm -f "$scratch/display"
  awk -v n="$name" -v c=$((c1 - c0)) -v hz="$ticks" -v t0="$t0" -v t1="$t1" -v f="$(sed -n 's/^frames //p' "$scratch/out")" \
    'BEGIN { printf "%-30s %5.1f %% of one core (%.2f s CPU in %.1f s), %s frames in all\n", n, 100 * c / hz / (t1 - t0), c / hz, t1 - t0, f }'
}

echo "embedded S-meter, $build_type build, ${seconds} s each"
measure "Qt (examples/qt), 60 Hz" '^Qt embedded controls$' "$scratch/qt/qt_example" --rate 60
measure "Qt (examples/qt), 25 Hz" '^Qt embedded controls$' "$scratch/qt/qt_example" --rate 25
measure "SDL (examples/embed), 25 Hz" '^Embedded controls$' "$sdl_example"
