#!/usr/bin/env bash
# End-to-end test of the window host: hostdemo in a real X window on Xvfb,
# driven with xdotool as a user would drive it.
#
#   window_host_test.sh HOSTDEMO [OUTDIR]
#
# 1. Headless fallback: without DISPLAY, and with --headless, hostdemo says
#    it runs headless, clicks its pad itself and exits 0 after its frames.
# 2. On Xvfb: the window appears with the form's caption and size, a click
#    inside the pad prints "clicked 1", typed keys arrive as characters, a
#    resize by the window system resizes the form, closing the window ends
#    the run with status 0. Where python3 can load libX11 (xwindow.py), the
#    window's pixels are read as well: the pad is red before the click and
#    lime after it, so the form's surface really reaches the screen; and the
#    window is closed as a window manager closes it (WM_DELETE_WINDOW).
#    Otherwise Escape ends the run.
# 3. A screenshot goes to OUTDIR/window_host.xwd (xwd, the screen) or
#    OUTDIR/window_host.png (ImageMagick's import of the screen, or else
#    xwindow.py's picture of the window), when one of them is there.
#
# Exit status 77 (CTest's SKIP_RETURN_CODE) when Xvfb or xdotool is missing.
# Built for a loaded CI machine: every wait polls with a generous limit, and
# everything started here is stopped when the script ends, however it ends.

set -u

HOSTDEMO=${1:-}
OUTDIR=${2:-${TMPDIR:-/tmp}}
HERE=$(cd "$(dirname "$0")" && pwd)

if [[ -z "$HOSTDEMO" || ! -x "$HOSTDEMO" ]]; then
  echo "usage: $0 HOSTDEMO [OUTDIR]   (HOSTDEMO must be the built hostdemo program)" >&2
  exit 2
fi

# shellcheck source=xvfb_lib.sh
source "$HERE/xvfb_lib.sh"
xvfb_begin window_host_test
DEMO_PID=""

# --------------------------------------------------------------- 1. headless

check_headless() {
  local label=$1 expect=$2
  shift 2
  local out="$WORK/headless.out" status
  timeout 120 "$@" >"$out" 2>"$WORK/headless.err"
  status=$?
  if ((status != 0)); then
    fail "$label: hostdemo exited with status $status"
    cat "$WORK/headless.err" >&2
    return
  fi
  if ! grep -Eq "^host headless: ($expect)" "$out"; then
    fail "$label: hostdemo did not say it runs headless ($expect); it printed:"
    cat "$out" >&2
    return
  fi
  if ! grep -q '^clicked 1$' "$out" || ! grep -q '^frames [1-9]' "$out"; then
    fail "$label: hostdemo ran no frames or missed its own click; it printed:"
    cat "$out" >&2
    return
  fi
  pass "$label"
}

# (A build without SDL2 says so instead: it never looks for a display.)
check_headless "headless without DISPLAY" 'no display \(DISPLAY is not set\)|built without SDL2' \
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$HOSTDEMO" --frames 4
check_headless "headless on request" "headless requested" "$HOSTDEMO" --headless --frames 4

# --------------------------------------------------------------- 2. on Xvfb

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed; the window host needs Xvfb and xdotool for this test" \
         "(apt-get install xvfb xdotool)"
    ((FAILED)) && exit 1
    exit 77
  fi
done

if ! start_xvfb 1024x768x24; then
  fail "could not start Xvfb on any display number"
  exit 1
fi

HAVE_XWINDOW=0
if have_xwindow; then
  HAVE_XWINDOW=1
else
  echo "note: python3 with libX11 is not available; the window's pixels are not checked"
fi

OUT="$WORK/demo.out"
# --quit-after keeps a lost window from running forever (it exits with status 3).
"$HOSTDEMO" --quit-after 180000 >"$OUT" 2>"$WORK/demo.err" &
DEMO_PID=$!
started "$DEMO_PID"

has_line() { grep -q "$1" "$OUT"; }

if ! wait_for 60 has_line '^host '; then
  fail "hostdemo printed nothing within 60 s"
  cat "$WORK/demo.err" >&2
  exit 1
fi
if ! has_line '^host window: '; then
  if has_line 'built without SDL2'; then
    echo "SKIP: hostdemo was built without SDL2; there is no window host to test"
    ((FAILED)) && exit 1
    exit 77
  fi
  fail "hostdemo did not open a window on $DISPLAY: $(head -1 "$OUT")"
  exit 1
fi
pass "$(grep '^host ' "$OUT")"

WINDOW=$(find_window '^hostdemo$')
if [[ -z "$WINDOW" ]]; then
  fail "no visible window named hostdemo appeared within 60 s"
  exit 1
fi
pass "window $WINDOW appeared"

# The window's client area is the form's size (360 x 200).
GEOMETRY=$(window_geometry "$WINDOW")
if [[ "$GEOMETRY" == "360x200" ]]; then
  pass "window size $GEOMETRY is the form's"
else
  fail "window size is '$GEOMETRY', the form is 360x200"
fi

read -r _ PAD_X PAD_Y PAD_W PAD_H < <(grep -m1 '^pad ' "$OUT")
CLICK_X=$((PAD_X + PAD_W / 2))
CLICK_Y=$((PAD_Y + PAD_H / 2))
PROBE_X=$((PAD_X + 5))  # inside the pad, clear of its frame and caption
PROBE_Y=$((PAD_Y + 5))

pixel_is() { [[ "$(window_pixel "$WINDOW" "$PROBE_X" "$PROBE_Y")" == "$1" ]]; }

if ((HAVE_XWINDOW)); then
  if wait_for 30 pixel_is ff0000; then
    pass "the pad shows red on the screen before the click"
  else
    fail "the pad is $(window_pixel "$WINDOW" "$PROBE_X" "$PROBE_Y") on the screen, expected ff0000"
  fi
fi

click_at "$WINDOW" "$CLICK_X" "$CLICK_Y"
if wait_for 30 has_line '^clicked 1$'; then
  pass "a click inside the pad printed 'clicked 1'"
else
  fail "no 'clicked 1' within 30 s of clicking at ($CLICK_X, $CLICK_Y)"
fi

if ((HAVE_XWINDOW)); then
  if wait_for 30 pixel_is 00ff00; then
    pass "the pad shows lime on the screen after the click"
  else
    fail "after the click the pad is $(window_pixel "$WINDOW" "$PROBE_X" "$PROBE_Y") on the screen, expected 00ff00"
  fi
fi

# Keys go to the window under the pointer (no window manager: focus follows it).
timeout 10 xdotool windowfocus --sync "$WINDOW" >/dev/null 2>&1
xdotool type --delay 80 "ok"
if wait_for 30 has_line '^char o$' && wait_for 10 has_line '^char k$'; then
  pass "typed text arrived as characters"
else
  fail "typed 'ok' did not arrive as 'char o', 'char k'"
fi

xdotool windowsize "$WINDOW" 480 300
if wait_for 30 has_line '^size 480x300$'; then
  pass "resizing the window resized the form to 480x300"
else
  fail "resizing the window to 480x300 did not resize the form"
fi

if wait_for 30 has_line '^synchronized in '; then
  pass "the worker's hand-over was served: $(grep -m1 '^synchronized in ' "$OUT")"
else
  fail "the worker's hand-over was not served within 30 s"
fi

# --------------------------------------------------------------- 3. screenshot

mkdir -p "$OUTDIR" 2>/dev/null
if command -v xwd >/dev/null 2>&1; then
  xwd -root -silent -out "$OUTDIR/window_host.xwd" && echo "screenshot: $OUTDIR/window_host.xwd"
elif command -v import >/dev/null 2>&1; then
  import -window root "$OUTDIR/window_host.png" && echo "screenshot: $OUTDIR/window_host.png"
elif ((HAVE_XWINDOW)); then
  window_shot "$WINDOW" "$OUTDIR/window_host.png" &&
    echo "screenshot of the window: $OUTDIR/window_host.png"
else
  echo "note: neither xwd, import nor python3 with libX11 is there; no screenshot taken"
fi

# --------------------------------------------------------------- the end of the run

if ((HAVE_XWINDOW)); then
  close_window "$WINDOW"
  how="closing the window"
else
  xdotool key Escape
  how="Escape"
fi
if wait_exit "$DEMO_PID" 60; then
  status=$EXIT_STATUS
  DEMO_PID=""
  if ((status == 0)); then
    pass "$how ended hostdemo with status 0"
  else
    fail "after $how hostdemo exited with status $status"
  fi
else
  fail "hostdemo still runs 60 s after $how"
fi

if ((FAILED)); then
  echo "--- hostdemo's output" >&2
  cat "$OUT" >&2
  cat "$WORK/demo.err" >&2
  exit 1
fi
echo "PASS"
exit 0
