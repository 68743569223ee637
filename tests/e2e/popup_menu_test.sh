#!/usr/bin/env bash
# A pop-up menu in a real window on Xvfb: a right click on the panel opens
# the menu, whose frame and face are then read back from the X server at
# the pointer; a screenshot of the screen with the menu open (xwd) shows
# the frame there too; Down, Enter choose the first item.
#
#   popup_menu_test.sh PROGRAM [OUTDIR]     (PROGRAM: popup_menu_window)
#
# Exit status 77 (skipped) when Xvfb, xdotool or python3 with libX11 is
# missing, or the program has no window host.

set -u
PROGRAM=${1:-}
OUTDIR=${2:-${TMPDIR:-/tmp}}
HERE=$(cd "$(dirname "$0")" && pwd)
[[ -x "$PROGRAM" ]] || { echo "usage: $0 PROGRAM [OUTDIR]" >&2; exit 2; }

# shellcheck source=xvfb_lib.sh
source "$HERE/xvfb_lib.sh"
xvfb_begin popup_menu_test
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
have_xwindow || { echo "SKIP: python3 with libX11 is needed to read the screen"; exit 77; }
start_xvfb 1024x768x24 || exit 1

OUT="$WORK/menu.out"
"$PROGRAM" >"$OUT" 2>"$WORK/menu.err" &
PID=$!
started "$PID"
has_line() { grep -q "$1" "$OUT"; }
if ! wait_for 60 has_line '^ready$'; then
  if has_line '^no window'; then echo "SKIP: $(cat "$OUT")"; exit 77; fi
  fail "the program did not show its window: $(cat "$OUT" "$WORK/menu.err")"
  exit 1
fi
read -r _ LIGHT FACE < <(grep -m1 '^colours ' "$OUT")
WINDOW=$(find_window '^popup menu$')
[[ -n "$WINDOW" ]] || { fail "no window named 'popup menu'"; exit 1; }

pixel_is() { [[ "$(window_pixel "$WINDOW" "$1" "$2")" == "$3" ]]; }
if wait_for 30 pixel_is 60 50 ff0000; then
  pass "the panel is red on the screen"
else
  fail "the panel is $(window_pixel "$WINDOW" 60 50) at (60, 50), expected ff0000"
fi

timeout 10 xdotool mousemove --sync --window "$WINDOW" 60 50 >/dev/null 2>&1 ||
  xdotool mousemove --window "$WINDOW" 60 50
xdotool click 3
if wait_for 30 has_line '^popup$'; then pass "a right click raised OnPopup"; else fail "no OnPopup"; fi
if wait_for 30 pixel_is 60 50 "$LIGHT" && wait_for 10 pixel_is 70 60 "$FACE"; then
  pass "the menu is on the screen: frame $LIGHT at the pointer, face $FACE inside"
else
  fail "no menu on the screen: $(window_pixel "$WINDOW" 60 50) at (60, 50), $(window_pixel "$WINDOW" 70 60) at (70, 60)"
fi

# The screenshot: the whole screen from the X server with xwd, whose pixel
# under the pointer must be the menu's frame; without xwd, the window's picture.
xwd_pixel() { # FILE X Y: rrggbb of the screen's pixel (X, Y) in an xwd file
  python3 - "$@" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", data[:100])
header_size, byte_order, bpp, bpl, ncolors = h[0], h[7], h[11], h[12], h[19]
x, y = int(sys.argv[2]), int(sys.argv[3])
at = header_size + ncolors * 12 + y * bpl + x * (bpp // 8)
v = int.from_bytes(data[at:at + bpp // 8], "little" if byte_order == 0 else "big")
print("%06x" % (v & 0xFFFFFF))
PY
}
mkdir -p "$OUTDIR" 2>/dev/null
if command -v xwd >/dev/null 2>&1; then
  SHOT="$OUTDIR/popup_menu.xwd"
  xwd -root -silent -out "$SHOT" && echo "screenshot: $SHOT"
  read -r WX WY < <(xdotool getwindowgeometry "$WINDOW" | sed -n 's/.*Position: *\([0-9]*\),\([0-9]*\).*/\1 \2/p')
  SEEN=$(xwd_pixel "$SHOT" $((WX + 60)) $((WY + 50)))
  if [[ "$SEEN" == "$LIGHT" ]]; then
    pass "the screenshot shows the menu's frame at the pointer"
  else
    fail "the screenshot shows $SEEN at the pointer, expected the menu's frame $LIGHT"
  fi
else
  window_shot "$WINDOW" "$OUTDIR/popup_menu.png" && echo "screenshot of the window: $OUTDIR/popup_menu.png"
fi

timeout 10 xdotool windowfocus --sync "$WINDOW" >/dev/null 2>&1
xdotool key Down Return
if wait_for 30 has_line '^chosen First$'; then pass "Down, Enter chose First"; else fail "Down, Enter chose nothing"; fi
if wait_exit "$PID" 30 && [[ "$EXIT_STATUS" == 0 ]]; then
  pass "the program ended with status 0"
else
  fail "the program did not end with status 0 (${EXIT_STATUS:-still running})"
fi
((FAILED)) && exit 1
exit 0
