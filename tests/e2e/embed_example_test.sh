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

# shellcheck source=xvfb_lib.sh
source "$HERE/xvfb_lib.sh"
xvfb_begin embed_example_test
start_xvfb 1024x768x24 || { echo "FAIL: Xvfb did not start" >&2; exit 1; }

OUT="$WORK/app.out"
SCALE=2
timeout 180 "$EXAMPLE" --scale "$SCALE" >"$OUT" 2>"$WORK/app.err" &
APP_PID=$!
started "$APP_PID"
has_line() { grep -q "$1" "$OUT"; }

if ! wait_for 60 has_line '^key FM '; then
  fail "the example printed no key positions within 60 s"
  cat "$OUT" "$WORK/app.err" >&2
  exit 1
fi
pass "$(head -1 "$OUT")"
WINDOW=$(find_window '^Embedded controls$')
if [[ -z "$WINDOW" ]]; then
  fail "no window named 'Embedded controls' appeared within 60 s"
  exit 1
fi
GEOMETRY=$(window_geometry "$WINDOW")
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
have_xwindow && HAVE_XWINDOW=1
probe() { window_pixel "$WINDOW" "$PROBE_X" "$PROBE_Y"; }
BEFORE=""
if ((HAVE_XWINDOW)); then
  # The lamp before the click, once the form has reached the screen: the
  # same colour read twice, half a second apart.
  settled() {
    BEFORE=$(probe)
    sleep 0.5
    [[ -n "$BEFORE" && "$(probe)" == "$BEFORE" ]]
  }
  wait_for 30 settled
fi

click_at "$WINDOW" $(((KEY_X + KEY_W / 2) * SCALE)) $(((KEY_Y + KEY_H / 2) * SCALE))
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
if wait_exit "$APP_PID" 30; then
  STATUS=$EXIT_STATUS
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
