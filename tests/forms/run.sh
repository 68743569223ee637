#!/usr/bin/env bash
# Runs formview over the scripted cases in this folder and compares what it
# prints with the expected output.
#   run.sh FORMVIEW OUTDIR [BUILT_DIR]
# A case is NAME.script; its first lines may say
#   # form: FILE.dfm     the form to show (default: NAME.dfm)
#   # status: N         the exit status expected (default 0)
#   # args: ...         more formview arguments
#   # out: built        NAME.out is made by the build, in BUILT_DIR (the
#                       palette listing, from package/Units.def)
# Standard output must equal NAME.out (when present); with a non-zero
# status, standard error must contain the text of NAME.err (when present).
# The word @OUT@ in a script or in args stands for the output folder.
set -u
formview=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
out=$2
built=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
failed=0
for script in "$here"/*.script; do
  name=$(basename "$script" .script)
  form=$(sed -n 's/^# form: *//p' "$script" | head -n 1)
  [ -n "$form" ] || form=$name.dfm
  status=$(sed -n 's/^# status: *//p' "$script" | head -n 1)
  [ -n "$status" ] || status=0
  args=$(sed -n 's/^# args: *//p' "$script" | head -n 1 | sed "s|@OUT@|$out|g")
  expected=$here/$name.out
  if grep -q '^# out: built$' "$script"; then
    expected=$built/$name.out
    if [ -z "$built" ] || [ ! -f "$expected" ]; then
      echo "FAIL $name: its expected output $name.out is made by the build, and BUILT_DIR holds none"
      failed=1
      continue
    fi
  fi
  sed "s|@OUT@|$out|g" "$script" > "$out/$name.script"
  # shellcheck disable=SC2086
  (cd "$here" && timeout 60 "$formview" "$form" --script "$out/$name.script" $args) \
      > "$out/$name.stdout" 2> "$out/$name.stderr"
  rc=$?
  ok=1
  if [ "$rc" != "$status" ]; then
    echo "FAIL $name: exit status $rc, expected $status"; ok=0
  fi
  if [ -f "$expected" ] && ! diff -u "$expected" "$out/$name.stdout"; then
    echo "FAIL $name: standard output differs"; ok=0
  fi
  if [ -f "$here/$name.err" ] && ! grep -qF -f "$here/$name.err" "$out/$name.stderr"; then
    echo "FAIL $name: standard error lacks: $(cat "$here/$name.err")"; cat "$out/$name.stderr"; ok=0
  fi
  if [ -x "$here/$name.check" ] && ! "$here/$name.check" "$out" "$formview"; then
    echo "FAIL $name: check failed"; ok=0
  fi
  if [ $ok = 1 ]; then echo "ok   $name"; else failed=1; fi
done
exit $failed
