#!/usr/bin/env bash
# hamlib's own client, rigctl as model 2 ("NET rigctl"), against the
# rig-control server on a fake receiver (rigctl_fake_rig): the client reads
# the server's dump_state, then sets and reads frequency, mode and level.
# Skipped (status 77) when rigctl is not installed.
#   real_client.sh FAKE_RIG OUT_DIR
set -euo pipefail
fake_rig=$1
out=$2

if ! command -v rigctl >/dev/null 2>&1; then
  echo "SKIP: rigctl is not installed (Debian package libhamlib-utils; scripts/setup installs it)"
  exit 77
fi

rm -rf "$out"
mkdir -p "$out"
mkfifo "$out/stdin"
# The fake rig serves until its standard input closes (or 60 s pass).
"$fake_rig" "$out/port" 60 <"$out/stdin" &
rig_pid=$!
exec 3>"$out/stdin"
trap 'exec 3>&-; kill "$rig_pid" 2>/dev/null || true; wait "$rig_pid" 2>/dev/null || true' EXIT

for _ in $(seq 100); do
  [ -s "$out/port" ] && break
  kill -0 "$rig_pid" 2>/dev/null || { echo "FAIL: the fake rig ended before it listened"; exit 1; }
  sleep 0.1
done
[ -s "$out/port" ] || { echo "FAIL: the fake rig wrote no port within 10 s"; exit 1; }
port=$(cat "$out/port")

fail=0
# expect NAME EXPECTED_OUTPUT RIGCTL_COMMANDS...
expect() {
  local name=$1 want=$2
  shift 2
  local got status=0
  got=$(timeout 20 rigctl -m 2 -r "127.0.0.1:$port" "$@" 2>"$out/$name.err") || status=$?
  if [ "$status" -ne 0 ] || [ "$got" != "$want" ]; then
    echo "FAIL: $name: rigctl $* (status $status)"
    echo "  expected: $(printf '%s' "$want" | tr '\n' '|')"
    echo "  got:      $(printf '%s' "$got" | tr '\n' '|')"
    sed 's/^/  stderr: /' "$out/$name.err" | tail -5
    fail=1
  else
    echo "ok: $name"
  fi
}

expect session $'7200000\n7100000\nUSB\n2400\n-12' f F 7100000 f M USB 2400 m l STRENGTH
# A new connection sees what the last one set.
expect persists $'7100000\nUSB\n2400' f m
expect sam $'SAM\n3000' M SAM 3000 m

# Refusals reach the client as hamlib's errors and change nothing.
timeout 20 rigctl -m 2 -r "127.0.0.1:$port" F 1 >"$out/refused.out" 2>&1 || true
if ! grep -q "Invalid parameter" "$out/refused.out"; then
  echo "FAIL: F 1 (below the range) was not refused as an invalid parameter"
  tail -5 "$out/refused.out"
  fail=1
fi
timeout 20 rigctl -m 2 -r "127.0.0.1:$port" M WFM 0 >"$out/wfm.out" 2>&1 || true
if ! grep -q "Feature not available" "$out/wfm.out"; then
  echo "FAIL: M WFM 0 (a mode the rig lacks) was not refused as not available"
  tail -5 "$out/wfm.out"
  fail=1
fi
expect unchanged $'7100000\nSAM\n3000' f m

exit $fail
