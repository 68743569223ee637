#!/usr/bin/env bash
# End-to-end test of tuning the front panel from its readout and its
# bookmarks, in a real X window on Xvfb, driven with xdotool; the tuning is
# read back over the panel's rig control (hamlib's protocol, `f` and `m`):
#
#   frontpanel_tuning_test.sh FRONTPANEL
#
# 1. Headless: a bookmark file that is missing, malformed or huge is refused
#    with one line naming it and status 1, at once (the time is printed);
#    one that --audio-out names is refused with status 2 and left as it was.
# 2. In a window: Up on the readout, which has the keyboard from the start,
#    steps 1 kHz; a frequency typed on the readout (a click, "7150", Enter)
#    tunes there; the wheel over the readout's "5" (the 10 kHz digit) steps
#    10 kHz; a click on a bookmark tunes its frequency, mode and width; Add
#    writes the tuning into the bookmark file.
#
# Exit status 77 (CTest's SKIP_RETURN_CODE) when Xvfb, xdotool or python3
# with libX11 is missing. Everything started here is stopped by its pid.

set -u

FRONTPANEL=${1:-}
HERE=$(cd "$(dirname "$0")" && pwd)

if [[ -z "$FRONTPANEL" || ! -x "$FRONTPANEL" ]]; then
  echo "usage: $0 FRONTPANEL   (FRONTPANEL must be the built frontpanel program)" >&2
  exit 2
fi

# shellcheck source=xvfb_lib.sh
source "$HERE/xvfb_lib.sh"
xvfb_begin frontpanel_tuning_test
PANEL_PID=""

HEADER=frequency_hz,mode,bandwidth_hz,name

# --------------------------------------------------------------- 1. bad bookmark files

printf '%s\n7131400,LSB,2700,ok\n7050000,CX,500,bad mode\n' "$HEADER" >"$WORK/malformed.csv"
head -c $((2 * 1024 * 1024)) /dev/zero | tr '\0' '#' >"$WORK/huge.csv"
check_refused() {
  local what=$1 file=$2 says=$3 start ms status lines
  start=$(date +%s%N)
  timeout 60 "$FRONTPANEL" --headless --frames 5 --no-sound --bookmarks "$file" >"$WORK/bad.out" 2>"$WORK/bad.err"
  status=$?
  ms=$((($(date +%s%N) - start) / 1000000))
  lines=$(wc -l <"$WORK/bad.err")
  if [[ $status -eq 1 && $lines -eq 1 ]] && grep -qF -- "$says" "$WORK/bad.err" && ((ms < 5000)); then
    pass "a $what bookmark file is refused in $ms ms: $(cat "$WORK/bad.err")"
  else
    fail "a $what bookmark file: status $status after $ms ms, $lines lines: $(cat "$WORK/bad.err")"
  fi
}
check_refused missing "$WORK/missing.csv" "$WORK/missing.csv: cannot read: No such file or directory"
check_refused malformed "$WORK/malformed.csv" "$WORK/malformed.csv:3: unknown mode CX"
check_refused huge "$WORK/huge.csv" "$WORK/huge.csv: it is larger than 1 MiB"

# The file --audio-out would write is refused as the bookmark file (status 2)
# and left as it was.
IQGEN="$(dirname "$FRONTPANEL")/iqgen"
if [[ -x "$IQGEN" ]] && "$IQGEN" "$WORK/band.wav" --seconds 0.2 >/dev/null 2>&1; then
  printf '%s\n7131400,LSB,2700,kept\n' "$HEADER" >"$WORK/kept.csv"
  cp "$WORK/kept.csv" "$WORK/kept.before"
  timeout 60 "$FRONTPANEL" --headless --frames 5 --no-sound --iq "$WORK/band.wav" --bookmarks "$WORK/kept.csv" \
    --audio-out "$WORK/kept.csv" >"$WORK/bad.out" 2>"$WORK/bad.err"
  status=$?
  if [[ $status -eq 2 ]] && cmp -s "$WORK/kept.csv" "$WORK/kept.before" && grep -q 'it would be overwritten' "$WORK/bad.err"; then
    pass "--audio-out naming the bookmark file is refused: $(cat "$WORK/bad.err")"
  else
    fail "--audio-out naming the bookmark file: status $status, $(cat "$WORK/bad.err"); the file holds $(cat "$WORK/kept.csv")"
  fi
fi

# --------------------------------------------------------------- 2. in a window

need_window_tools
if ! start_xvfb 1600x900x24; then
  fail "Xvfb did not start"
  exit 1
fi

MARKS="$WORK/marks.csv"
printf '%s\n7055000,CW,500,"Test, with a comma"\n' "$HEADER" >"$MARKS"
OUT="$WORK/panel.out"
"$FRONTPANEL" --layout --rigctl 0 --bookmarks "$MARKS" --no-sound --seconds 300 >"$OUT" 2>"$WORK/panel.err" &
PANEL_PID=$!
started "$PANEL_PID"
if ! wait_for 60 grep -q '^layout bookmark-add' "$OUT"; then
  fail "frontpanel printed no layout: $(cat "$WORK/panel.err")"
  exit 1
fi
PORT=$(sed -n 's/^frontpanel: rig control on 127.0.0.1:\([0-9]*\)$/\1/p' "$OUT")
window=$(find_window 'receiver front panel')
if [[ -z "$window" || -z "$PORT" ]]; then
  fail "no front panel window (or no rig control port) appeared: $(cat "$WORK/panel.err")"
  exit 1
fi
read -r _ _ rx ry rw rh < <(grep -m1 '^layout readout ' "$OUT")
read -r _ _ bx by _ _ < <(grep -m1 '^layout bookmarks ' "$OUT")
read -r _ _ ax ay _ _ < <(grep -m1 '^layout bookmark-add ' "$OUT")

# The answer of the panel's rig control to one command, its lines joined by
# spaces ("f": the frequency; "m": the mode and the width).
rig() {
  python3 - "$PORT" "$1" <<'PY' 2>/dev/null
import socket, sys
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10)
s.sendall((sys.argv[2] + "\n").encode())
want = 2 if sys.argv[2] == "m" else 1
data = b""
while data.count(b"\n") < want:
    chunk = s.recv(4096)
    if not chunk:
        break
    data += chunk
print(" ".join(data.decode().split()))
PY
}
rig_is() { [[ "$(rig "$1")" == "$2" ]]; }

# a. The readout has the keyboard from the start: Up steps the tuning by the
# step (1 kHz) onto its grid. (The pointer goes over the window's title
# first: without a window manager the keys go to the window under it.)
xdotool mousemove --sync --window "$window" 300 10 >/dev/null 2>&1
f0=$(rig f)
if [[ "$f0" =~ ^[0-9]+$ ]]; then
  xdotool key Up
  if wait_for 20 rig_is f $(((f0 / 1000 + 1) * 1000)); then
    pass "Up on the readout, focused from the start, stepped $f0 to $(rig f) Hz"
  else
    fail "after Up the panel is tuned to '$(rig f)', expected $(((f0 / 1000 + 1) * 1000)) (from $f0)"
  fi
else
  fail "rig control gave no frequency: '$f0'"
fi

# b. A frequency typed on the readout.
click_at "$window" $((rx + 10)) $((ry + rh / 2))
xdotool type --delay 60 "7150"
xdotool key Return
if wait_for 20 rig_is f 7150000; then
  pass "typed on the readout, 7150 (kHz) tuned 7150000 Hz"
else
  fail "after typing 7150 and Enter the panel is tuned to '$(rig f)', expected 7150000"
fi

# c. The wheel over a digit: the readout's third glyph ("7150.000 kHz": the
# "5", 10 kHz), found on the screen as the third run of columns holding
# the readout's text colour.
window_shot "$window" "$WORK/readout.png"
five=$(python3 - "$WORK/readout.png" "$rx" "$ry" "$rw" "$rh" <<'PY'
import struct, sys, zlib
path, x0, y0, w, h = sys.argv[1], *map(int, sys.argv[2:])
data = open(path, "rb").read()
width, height = struct.unpack(">II", data[16:24])
pos, raw = 8, b""
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    if kind == b"IDAT":
        raw += data[pos + 8:pos + 8 + n]
    pos += 12 + n
pixels = zlib.decompress(raw)
stride = 1 + 3 * width
def text(x, y):
    i = y * stride + 1 + 3 * x
    return pixels[i:i + 3] == bytes.fromhex("78ff8c")
columns = [any(text(x, y) for y in range(y0 + 2, y0 + h - 2)) for x in range(x0 + 2, x0 + w - 2)]
runs, start = [], None
for i, on in enumerate(columns + [False]):
    if on and start is None:
        start = i
    if not on and start is not None:
        runs.append((start, i))
        start = None
print(x0 + 2 + (runs[2][0] + runs[2][1]) // 2 if len(runs) > 2 else "")
PY
)
if [[ -z "$five" ]]; then
  fail "the readout's digits were not found on the screen"
else
  xdotool mousemove --sync --window "$window" "$five" $((ry + rh / 2)) >/dev/null 2>&1
  xdotool click 5  # the wheel down a notch
  if wait_for 20 rig_is f 7140000; then
    pass "the wheel over the readout's 10 kHz digit stepped to 7140000 Hz"
  else
    fail "after the wheel over the 10 kHz digit the panel is tuned to '$(rig f)', expected 7140000"
  fi
fi

# d. A click on the bookmark: its frequency, mode and width.
click_at "$window" $((bx + 40)) $((by + 10))
if wait_for 20 rig_is f 7055000 && wait_for 20 rig_is m "CW 500"; then
  pass "a click on the bookmark tuned 7055000 Hz, CW 500 Hz"
else
  fail "after the click on the bookmark the panel says '$(rig f)' '$(rig m)', expected 7055000 and CW 500"
fi

# e. Add: the tuning joins the file.
click_at "$window" $((ax + 20)) $((ay + 10))
if wait_for 20 grep -q '^7055000,CW,500,$' "$MARKS" && [[ $(wc -l <"$MARKS") -eq 3 ]]; then
  pass "Add wrote the tuning into the bookmark file"
else
  fail "after Add the bookmark file holds: $(cat "$MARKS")"
fi

stop_pid "$PANEL_PID"
((FAILED)) && exit 1
echo "all checks passed"
exit 0
