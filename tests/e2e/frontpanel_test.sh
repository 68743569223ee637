#!/usr/bin/env bash
# End-to-end test of the front panel in a real X window on Xvfb, at scale 1
# and 2, driven with xdotool and checked on the screen:
#
#   frontpanel_test.sh FRONTPANEL [OUTDIR]
#
# 1. Headless: 300 lines (--headless --frames 300, 100 a second) end with status 0.
# 2. For scale 1 and 2: the window is the panel's size times the scale; the
#    tuning mark (red) stands at the centre of the spectrum; a click on the
#    waterfall moves it under the click and the passband (AM: both sides)
#    follows; a click on the LSB key puts the passband below the mark only.
#    Every check reads the window's pixels (xwindow.py), at the centre of the
#    scale x scale block of the form pixel checked.
# 3. The window's CPU share at 60 lines a second for 10 s is printed (a
#    figure, not a check), and a picture of the window at scale 2 goes to
#    OUTDIR/frontpanel_scale2.png.
#
# Exit status 77 (CTest's SKIP_RETURN_CODE) when Xvfb, xdotool or python3
# with libX11 is missing. Everything started here is stopped by its pid.

set -u

FRONTPANEL=${1:-}
OUTDIR=${2:-${TMPDIR:-/tmp}}
HERE=$(cd "$(dirname "$0")" && pwd)

if [[ -z "$FRONTPANEL" || ! -x "$FRONTPANEL" ]]; then
  echo "usage: $0 FRONTPANEL [OUTDIR]   (FRONTPANEL must be the built frontpanel program)" >&2
  exit 2
fi

# shellcheck source=xvfb_lib.sh
source "$HERE/xvfb_lib.sh"
xvfb_begin frontpanel_test
PANEL_PID=""

# --------------------------------------------------------------- 1. headless

if timeout 300 "$FRONTPANEL" --headless --frames 300 --rate 100 >"$WORK/headless.out" 2>&1 &&
   grep -q '^frontpanel: 300 lines' "$WORK/headless.out"; then
  pass "headless: $(tail -1 "$WORK/headless.out")"
else
  fail "headless run of 300 lines: $(tail -3 "$WORK/headless.out")"
fi

# --------------------------------------------------------------- 2. in a window

need_window_tools

if ! start_xvfb 2560x1440x24; then
  fail "Xvfb did not start"
  exit 1
fi

# The colours the panel paints its spectrum with.
MARK=ff463c
PASSBAND=1c3454
BACK=080c14

run_scale() {
  local s=$1 out="$WORK/panel$1.out"
  "$FRONTPANEL" --scale "$s" --layout --seconds 300 >"$out" 2>"$WORK/panel$s.err" &
  PANEL_PID=$!
  started "$PANEL_PID"
  if ! wait_for 60 grep -q '^layout key DRM' "$out"; then
    fail "scale $s: frontpanel printed no layout: $(cat "$WORK/panel$s.err")"
    return
  fi
  local window
  window=$(find_window 'receiver front panel')
  if [[ -z "$window" ]]; then
    fail "scale $s: no front panel window appeared"
    return
  fi
  local geometry
  geometry=$(window_geometry "$window")
  if [[ "$geometry" == "$((1180 * s))x$((600 * s))" ]]; then
    pass "scale $s: the window is $geometry"
  else
    fail "scale $s: the window is '$geometry', expected $((1180 * s))x$((600 * s))"
  fi

  local sx sy sw sh wx wy ww wh kx ky kw kh
  read -r _ _ sx sy sw sh < <(grep -m1 '^layout spectrum ' "$out")
  read -r _ _ wx wy ww wh < <(grep -m1 '^layout waterfall ' "$out")
  read -r _ _ _ kx ky kw kh < <(grep -m1 '^layout key LSB ' "$out")
  # The window pixel at the centre of form pixel (x, y)'s block.
  at() { echo "$(($1 * s + s / 2)) $(($2 * s + s / 2))"; }
  pixel() { window_pixel "$window" $(at "$1" "$2"); }
  pixel_is() { [[ "$(pixel "$2" "$3")" == "$1" ]]; }
  # The spectrum's row 2 (above the trace and the grid) at spectrum column x.
  row=$((sy + 2))

  local centre=$((sx + sw / 2))
  if wait_for 30 pixel_is "$MARK" "$centre" "$row"; then
    pass "scale $s: the tuning mark stands at the centre of the spectrum"
  else
    fail "scale $s: at the spectrum's centre the screen shows $(pixel "$centre" "$row"), expected the mark $MARK"
  fi

  # A click on the waterfall 200 pixels from its left: the mark moves to the
  # column of the frequency tuned there (7062.7 kHz, column 201).
  click_at "$window" $(at $((wx + 200)) $((wy + wh / 2)))
  local mark=$((sx + 201))
  if wait_for 30 pixel_is "$MARK" "$mark" "$row"; then
    pass "scale $s: a click on the waterfall moved the tuning mark under it"
  else
    fail "scale $s: after the click the screen shows $(pixel "$mark" "$row") at the new mark, expected $MARK"
  fi
  if pixel_is "$PASSBAND" $((mark - 3)) "$row" && pixel_is "$PASSBAND" $((mark + 3)) "$row"; then
    pass "scale $s: the AM passband lies on both sides of the mark"
  else
    fail "scale $s: beside the mark the screen shows $(pixel $((mark - 3)) "$row") and $(pixel $((mark + 3)) "$row"), expected $PASSBAND"
  fi

  click_at "$window" $(at $((kx + kw / 2)) $((ky + kh / 2)))
  if wait_for 30 pixel_is "$BACK" $((mark + 3)) "$row" && pixel_is "$PASSBAND" $((mark - 3)) "$row"; then
    pass "scale $s: a click on the LSB key put the passband below the mark only"
  else
    fail "scale $s: after LSB the screen shows $(pixel $((mark - 3)) "$row") below and $(pixel $((mark + 3)) "$row") above the mark"
  fi

  if ((s == 2)); then
    mkdir -p "$OUTDIR" 2>/dev/null
    window_shot "$window" "$OUTDIR/frontpanel_scale2.png" &&
      echo "picture of the window: $OUTDIR/frontpanel_scale2.png"
  fi
  close_window "$window"
  if wait_exit "$PANEL_PID" 60; then
    local status=$EXIT_STATUS
    PANEL_PID=""
    ((status == 0)) && pass "scale $s: closing the window ended frontpanel with status 0" ||
      fail "scale $s: frontpanel exited with status $status"
  else
    fail "scale $s: frontpanel still runs 60 s after its window was closed"
    stop_pid "$PANEL_PID"
    PANEL_PID=""
  fi
}

run_scale 1
run_scale 2

# --------------------------------------------------------------- 3. the figure

for s in 1 2; do
  figure=$(timeout 60 "$FRONTPANEL" --scale "$s" --rate 60 --seconds 10 2>/dev/null | tail -1)
  echo "window at scale $s: $figure"
done

if ((FAILED)); then
  for f in "$WORK"/panel*.out "$WORK"/panel*.err; do
    echo "--- $f" >&2
    cat "$f" >&2
  done
  exit 1
fi
echo "PASS"
exit 0
