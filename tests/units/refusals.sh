#!/usr/bin/env bash
# package/Units.cmake reads the unit list strictly: a good list gives the
# package information and the palette files, and each kind of bad list is
# refused with its line and a message saying what is wrong.
#   refusals.sh SOURCE_DIR OUTDIR [CMAKE]
set -u
export LC_ALL=C
reader=$1/package/Units.cmake
out=$2
cmake=${3:-cmake}
mkdir -p "$out"
failed=0

# NAME|LIST (\n between lines)|TEXT the refusal must contain
cases=(
  'split entry|ZD_OWN_UNIT(P)\nZD_UNIT(A,\n  "TA")|Units.def:2: expected ZD_UNIT'
  'no classes|ZD_OWN_UNIT(P)\nZD_UNIT(A)|Units.def:2: expected ZD_UNIT'
  'unquoted class|ZD_OWN_UNIT(P)\nZD_UNIT(A, TA)|Units.def:2: expected ZD_UNIT'
  'unit twice|ZD_OWN_UNIT(P)\nZD_UNIT(A, "TA")\nZD_UNIT(A, "TB")|Units.def:3: unit A is named twice'
  'class twice|ZD_OWN_UNIT(P)\nZD_UNIT(A, "TA")\nZD_UNIT(B, "TB", "TA")|Units.def:3: class TA is named twice'
  'no own unit|ZD_UNIT(A, "TA")|0 ZD_OWN_UNIT lines'
  'two own units|ZD_OWN_UNIT(P)\nZD_OWN_UNIT(Q)\nZD_UNIT(A, "TA")|2 ZD_OWN_UNIT lines'
)
for c in "${cases[@]}"; do
  IFS='|' read -r name list text <<<"$c"
  dir=$out/${name// /-}
  mkdir -p "$dir"
  printf "%b\n" "$list" >"$dir/Units.def"
  "$cmake" -DZD_UNITS_DEF="$dir/Units.def" -DZD_UNITS_OUT="$dir/out" -P "$reader" >"$dir/stderr" 2>&1
  rc=$?
  if [ $rc = 0 ]; then
    echo "FAIL $name: accepted"
    failed=1
  elif ! grep -qF "$text" "$dir/stderr"; then
    echo "FAIL $name: the refusal lacks: $text"
    cat "$dir/stderr"
    failed=1
  else
    echo "ok   $name refused"
  fi
done

# A good list, with comments and blank lines, gives exactly these files.
dir=$out/good
mkdir -p "$dir"
printf '// a comment\n\nZD_UNIT(Lamp, "TLamp")  // a unit\nZD_OWN_UNIT(Own)\nZD_UNIT(Rule, "HRule", "VRule")\n' \
  >"$dir/Units.def"
if ! "$cmake" -DZD_UNITS_DEF="$dir/Units.def" -DZD_UNITS_OUT="$dir/out" -P "$reader" >"$dir/stderr" 2>&1; then
  echo "FAIL good list: refused"
  cat "$dir/stderr"
  failed=1
else
  printf 'requires rtl\nrequires vcl\nunit Lamp\nunit Own\nunit Rule\n' >"$dir/packageinfo.txt"
  printf 'RAVEK\n  TLamp\n  HRule\n  VRule\n' >"$dir/palette.out"
  printf 'TLamp\nHRule\nVRule\n' >"$dir/classes.txt"
  for f in packageinfo.txt palette.out classes.txt; do
    if diff -u "$dir/$f" "$dir/out/$f"; then
      echo "ok   good list: $f"
    else
      echo "FAIL good list: $f differs"
      failed=1
    fi
  done
fi
exit $failed
