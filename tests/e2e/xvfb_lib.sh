# shellcheck shell=bash disable=SC2034
# Shared by the end-to-end scripts that drive a program in a real X window
# on Xvfb (frontpanel_test.sh, window_host_test.sh, embed_example_test.sh).
# Source it; it sets nothing off by itself but the traps of xvfb_begin.
#
# Built for a loaded CI machine: every wait polls for its condition with a
# generous limit instead of sleeping a fixed time, and everything a script
# starts (started PID) is stopped by its process id when the script ends,
# however it ends.

XVFB_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
XVFB_PID=""
STARTED_PIDS=()
FAILED=0

fail() {
  echo "FAIL: $*" >&2
  FAILED=1
}
pass() { echo "ok: $*"; }

# Waits up to $1 seconds for command "${@:2}" to succeed, polling.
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

alive() { kill -0 "$1" 2>/dev/null; }
gone() { ! kill -0 "$1" 2>/dev/null; }

# Remembers a process this script started, to be stopped at the end.
started() { STARTED_PIDS+=("$1"); }

# Stops one process by its id: TERM, up to 10 s to leave, then KILL.
stop_pid() {
  local pid=$1
  [[ -n "$pid" ]] && alive "$pid" || return 0
  kill "$pid" 2>/dev/null
  wait_for 10 gone "$pid" || kill -9 "$pid" 2>/dev/null
}

# Waits up to $2 seconds for process $1 to end; then EXIT_STATUS holds its
# exit status and the function succeeds.
wait_exit() {
  local pid=$1 limit=$2
  EXIT_STATUS=""
  wait_for "$limit" gone "$pid" || return 1
  wait "$pid"
  EXIT_STATUS=$?
  return 0
}

# xvfb_begin NAME: the work folder WORK, the sanitizers' settings for a real
# display, and the traps that clean up.
xvfb_begin() {
  XVFB_LIB_NAME=$1
  # Sanitizer builds: the one leak of a system library that a real display
  # brings. On a real display SDL also loads X libraries at run time and
  # unloads them at SDL_Quit; blocks they keep past that can no longer be
  # named or suppressed, so leak checking is off for these runs. Our own
  # code is checked for leaks by every other test (dummy video driver).
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$XVFB_LIB_DIR/lsan.supp"
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
  trap xvfb_cleanup EXIT
  trap 'echo "$XVFB_LIB_NAME: interrupted" >&2; exit 1' INT TERM HUP
}

xvfb_cleanup() {
  local pid
  for pid in "${STARTED_PIDS[@]}"; do stop_pid "$pid"; done
  stop_pid "$XVFB_PID"
  wait 2>/dev/null
  [[ -n "${WORK:-}" ]] && rm -rf "$WORK"
}

# Whether python3 can load libX11, so that xwindow.py can read the screen.
have_xwindow() {
  command -v python3 >/dev/null 2>&1 &&
    python3 -c 'import ctypes, ctypes.util; ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")' 2>/dev/null
}

# Ends the script with status 77 (skipped), or 1 when something has failed
# already, unless Xvfb, xdotool and python3 with libX11 are here to drive a
# window and read the screen.
need_window_tools() {
  local tool
  for tool in Xvfb xdotool python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed (apt-get install xvfb xdotool python3)"
      ((FAILED)) && exit 1
      exit 77
    fi
  done
  if ! have_xwindow; then
    echo "SKIP: python3 cannot load libX11; the screen cannot be read"
    ((FAILED)) && exit 1
    exit 77
  fi
}

# True when the server on display $1 is ours: its lock file holds our pid.
xvfb_ours() {
  local pid
  [[ -r "/tmp/.X$1-lock" ]] || return 1
  pid=$(tr -dc '0-9' <"/tmp/.X$1-lock")
  [[ -n "$pid" ]] && ((10#$pid == XVFB_PID))
}

# start_xvfb WxHxD: starts Xvfb on a free display and exports DISPLAY; on
# failure prints why and fails. Xvfb -displayfd picks the number itself,
# atomically, and writes it once it accepts connections; where that fails,
# the first number without a lock file whose lock then turns out to be ours
# (two runs may go for the same number at the same moment). -noreset: without
# it the server resets whenever its last client leaves, and drops the
# connections that arrive meanwhile.
start_xvfb() {
  local args=(-screen 0 "$1" -nolisten tcp -noreset) number="" n
  Xvfb -displayfd 3 "${args[@]}" 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  if wait_for 60 bash -c "[[ -s '$WORK/display' ]] || ! kill -0 $XVFB_PID 2>/dev/null" &&
     [[ -s "$WORK/display" ]] && alive "$XVFB_PID"; then
    number=$(tr -dc '0-9' <"$WORK/display")
  else
    stop_pid "$XVFB_PID"
    XVFB_PID=""
    for n in $(seq 87 180); do
      [[ -e "/tmp/.X$n-lock" || -e "/tmp/.X11-unix/X$n" ]] && continue
      Xvfb ":$n" "${args[@]}" >"$WORK/xvfb.log" 2>&1 &
      XVFB_PID=$!
      if wait_for 30 xvfb_ours "$n" && wait_for 30 env DISPLAY=":$n" xdotool getmouselocation >/dev/null 2>&1 &&
         alive "$XVFB_PID"; then
        number=$n
        break
      fi
      stop_pid "$XVFB_PID"
      XVFB_PID=""
    done
  fi
  if [[ -z "$number" ]]; then
    echo "could not start Xvfb on any display number" >&2
    cat "$WORK/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$number"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
  echo "Xvfb runs on $DISPLAY"
}

# find_window NAME_REGEX: prints the id of the first visible window whose
# name matches, waiting up to 60 s for it; nothing when none comes.
find_window() {
  timeout 60 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1
}

# The size of window $1's client area, WxH.
window_geometry() {
  xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*Geometry: *//p'
}

# Window $1's pixel at (X, Y) as rrggbb; its picture as PNG; closing it as
# a window manager does (WM_DELETE_WINDOW). These need have_xwindow.
window_pixel() { python3 "$XVFB_LIB_DIR/xwindow.py" pixel "$1" "$2" "$3" 2>/dev/null; }
window_shot() { python3 "$XVFB_LIB_DIR/xwindow.py" shot "$1" "$2"; }
close_window() { python3 "$XVFB_LIB_DIR/xwindow.py" close "$1"; }

# click_at WINDOW X Y: moves the pointer there (waiting until it is there)
# and clicks the left button.
click_at() {
  timeout 10 xdotool mousemove --sync --window "$1" "$2" "$3" >/dev/null 2>&1 ||
    xdotool mousemove --window "$1" "$2" "$3"
  xdotool click 1
}
