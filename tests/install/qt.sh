#!/usr/bin/env bash
# Installs the build into a scratch prefix, builds the Qt example
# (examples/qt) on its own against it, and runs it on Xvfb (Qt's xcb
# platform): xdotool clicks the FM key; the program must print "mode FM
# down", the FM key's lamp must light and the USB key's go out on the
# screen; over the slide bar the widget must show the hand cursor the bar
# asks for, a click beside its thumb and the Right key must each move it one
# step; a resized window must resize the form, and closing the window must
# end the program. Skipped (exit status 77) where Xvfb or xdotool is missing.
#   qt.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR
set -euo pipefail
build=$1 src=$2 scratch=$3
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
rm -rf "$scratch"
mkdir -p "$scratch/run"
chmod 700 "$scratch/run"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
cmake -S "$src/examples/qt" -B "$scratch/qt" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/qt" >/dev/null

xvfb_pid="" app_pid=""
cleanup() {
  # Only what this script started, by process id.
  for pid in $app_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT
# Xvfb picks a free display and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
wait_for() { # SECONDS COMMAND...: until the command succeeds
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}
wait_for 60 test -s "$scratch/display" || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -dc '0-9' <"$scratch/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$scratch/run
out=$scratch/qt.out
timeout 180 "$scratch/qt/qt_example" >"$out" 2>"$scratch/qt.err" &
app_pid=$!
has() { grep -q "$1" "$out"; }
fail() { echo "FAIL: $*" >&2; cat "$out" "$scratch/qt.err" >&2; exit 1; }

wait_for 60 has '^key USB ' || fail "no key positions"
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Qt embedded controls$' | head -1)
[[ -n "$window" ]] || fail "no window"
# Each key's lamp sits at its right, in the middle of its height.
lamp() { # KEY: the lamp's colour on the screen
  local x y w h
  read -r _ _ x y w h < <(grep -m1 "^key $1 " "$out")
  python3 "$src/tests/e2e/xwindow.py" pixel "$window" $((x + w - 11)) $((y + h / 2))
}
wait_for 30 has '^handed over in ' || fail "the worker's hand-over never ran"
# The readings move the needle with no input: two looks at the window differ.
python3 "$src/tests/e2e/xwindow.py" shot "$window" "$scratch/look1.png"
moved() {
  python3 "$src/tests/e2e/xwindow.py" shot "$window" "$scratch/look2.png" && ! cmp -s "$scratch/look1.png" "$scratch/look2.png"
}
wait_for 30 moved || fail "the S-meter's readings did not change the window"
sleep 0.5
fm_before=$(lamp FM) usb_before=$(lamp USB)
read -r _ _ x y w h < <(grep -m1 '^key FM ' "$out")
xdotool mousemove --window "$window" $((x + w / 2)) $((y + h / 2)) click 1
wait_for 30 has '^mode FM down$' || fail "a click on the FM key printed no 'mode FM down'"
lit() { [[ "$(lamp FM)" != "$fm_before" && "$(lamp USB)" != "$usb_before" ]]; }
wait_for 30 lit || fail "lamps on the screen: FM $fm_before -> $(lamp FM), USB $usb_before -> $(lamp USB)"
echo "ok: FM lamp $fm_before -> $(lamp FM), USB lamp $usb_before -> $(lamp USB)"

# The slide bar (0 .. 60, at 30): the pointer over it, a click beside the
# thumb on the right, then the key Right to the bar that took the focus.
read -r _ x y w h < <(grep -m1 '^slider ' "$out")
xdotool mousemove --window "$window" $((x + w - 8)) $((y + h / 2))
wait_for 30 has '^cursor hand$' || fail "no hand cursor over the slide bar"
xdotool click 1
wait_for 30 has '^level 31$' || fail "a click beside the thumb did not move the slide bar to 31"
timeout 10 xdotool windowfocus --sync "$window" || true
xdotool key Right
wait_for 30 has '^level 32$' || fail "the key Right did not move the slide bar to 32"
echo "ok: the slide bar showed the hand cursor, moved by a click and by a key"

xdotool windowsize "$window" 600 400
wait_for 30 has '^size 600x' || fail "the form did not follow the window to 600x400"
python3 "$src/tests/e2e/xwindow.py" close "$window"
wait_for 30 has '^frames [1-9]' || fail "closing the window did not end the program"
wait "$app_pid"
app_pid=""
grep '^size\|^frames' "$out"
echo "qt example: ok"
