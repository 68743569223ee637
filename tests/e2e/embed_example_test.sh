#!/usr/bin/env bash
# The embedding example in a real X window on Xvfb at --scale 2: xdotool
# clicks the FM key on the screen; the program must print "mode FM", the
# key's lamp must change on the screen, a resized window must resize the
# form, and Escape must end the program (exit status 0). Skipped (exit
# status 77) where Xvfb or xdotool is missing.
#   embed_example_test.sh EMBED_EXAMPLE
set -u

EXAMPLE=${1:-}
HERE=$(cd "$(dirname "$0")" && pwd)
if [[ -z "$EXAMPLE" || ! -x "$EXAMPLE" ]]; then
  echo "usage: $0 EMBED_EXAMPLE" >&2
  exit 2
fi
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (apt-get install xvfb xdotool)"
    exit 77
  fi
done

export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$HERE/lsan.supp"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/embed_example_test.XXXXXX")
XVFB_PID=""
APP_PID=""
cleanup() {
  # Only what this script started, by process id.
  for pid in "$APP_PID" "$XVFB_PID"; do
    if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null
      sleep 0.5
      kill -9 "$pid" 2>/dev/null
    fi
  done
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'echo "embed_example_test: interrupted" >&2; exit 1' INT TERM HUP

FAILED=0
fail() {
  echo "FAIL: $*" >&2
  FAILED=1
}
pass() { echo "ok: $*"; }
wait_for() {
  local limit=$1
  shift
  local deadline=$((SECONDS + limit))
  while ((SECONDS < deadline)); do
    if "$@"; then return 0; fi
    sleep 0.2
  done
  "$@"
}

# Xvfb picks a free display itself and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
if ! wait_for 60 bash -c "[[ -s '$WORK/display' ]] || ! kill -0 $XVFB_PID 2>/dev/null" || [[ ! -s "$WORK/display" ]]; then
  echo "FAIL: Xvfb did not start" >&2
  cat "$WORK/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(tr -dc '0-9' <"$WORK/display")"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

OUT="$WORK/app.out"
SCALE=2
timeout 180 "$EXAMPLE" --scale "$SCALE" >"$OUT" 2>"$WORK/app.err" &
APP_PID=$!
has_line() { grep -q "$1" "$OUT"; }

if ! wait_for 60 has_line '^key FM '; then
  fail "the example printed no key positions within 60 s"
  cat "$OUT" "$WORK/app.err" >&2
  exit 1
fi
pass "$(head -1 "$OUT")"
WINDOW=$(timeout 60 xdotool search --sync --onlyvisible --name '^Embedded controls$' 2>/dev/null | head -1)
if [[ -z "$WINDOW" ]]; then
  fail "no window named 'Embedded controls' appeared within 60 s"
  exit 1
fi
GEOMETRY=$(xdotool getwindowgeometry "$WINDOW" 2>/dev/null | sed -n 's/.*Geometry: *//p')
read -r _ FORM_SIZE _ < <(sed -n 's/^embed: \([0-9x]*\) .*/x \1 x/p' "$OUT")
FORM_W=${FORM_SIZE%x*} FORM_H=${FORM_SIZE#*x}
if [[ "$GEOMETRY" == "$((FORM_W * SCALE))x$((FORM_H * SCALE))" ]]; then
  pass "the window is the form at scale $SCALE ($GEOMETRY)"
else
  fail "the window is '$GEOMETRY', the form ${FORM_SIZE} at scale $SCALE"
fi

read -r _ _ KEY_X KEY_Y KEY_W KEY_H < <(grep -m1 '^key FM ' "$OUT")
# The key's lamp sits at its right; probe there, on the window's pixels.
PROBE_X=$(((KEY_X + KEY_W - 11) * SCALE))
PROBE_Y=$(((KEY_Y + KEY_H / 2) * SCALE))
HAVE_XWINDOW=0
if python3 -c 'import ctypes, ctypes.util; ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")' 2>/dev/null; then
  HAVE_XWINDOW=1
fi
probe() { python3 "$HERE/xwindow.py" pixel "$WINDOW" "$PROBE_X" "$PROBE_Y" 2>/dev/null; }
BEFORE=""
if ((HAVE_XWINDOW)); then
  sleep 0.5
  BEFORE=$(probe)
fi

xdotool mousemove --window "$WINDOW" $(((KEY_X + KEY_W / 2) * SCALE)) $(((KEY_Y + KEY_H / 2) * SCALE))
sleep 0.3
xdotool click 1
if wait_for 30 has_line '^mode FM$'; then
  pass "a click on the FM key on the screen printed 'mode FM'"
else
  fail "no 'mode FM' within 30 s of the click"
fi
if ((HAVE_XWINDOW)); then
  changed() { [[ -n "$BEFORE" && "$(probe)" != "$BEFORE" ]]; }
  if wait_for 30 changed; then
    pass "the FM key's lamp changed on the screen ($BEFORE -> $(probe))"
  else
    fail "the FM key's lamp at ($PROBE_X, $PROBE_Y) stayed '$(probe)' on the screen"
  fi
fi

# A window resized on the screen resizes the form (at the scale).
xdotool windowsize "$WINDOW" 900 500
if wait_for 30 has_line '^size 450x250$'; then
  pass "the window resized to 900x500 made the form 450x250"
else
  fail "no 'size 450x250' within 30 s of resizing the window to 900x500"
fi

timeout 10 xdotool windowfocus --sync "$WINDOW" >/dev/null 2>&1
xdotool key Escape
if wait_for 30 bash -c "! kill -0 $APP_PID 2>/dev/null"; then
  wait "$APP_PID"
  STATUS=$?
  APP_PID=""
  if ((STATUS == 0)) && has_line '^frames [1-9]'; then
    pass "Escape ended the program ($(grep '^frames' "$OUT"))"
  else
    fail "the program ended with status $STATUS"
    cat "$WORK/app.err" >&2
  fi
else
  fail "Escape did not end the program within 30 s"
fi
exit $FAILED
