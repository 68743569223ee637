#!/usr/bin/env bash
# The gallery shows every class: each class of package/Units.def is the class
# of an object in some docs/gallery/*.dfm, and every form there renders
# (formview exits 0, with the form's script when it has one).
#   covers.sh FORMVIEW SOURCE_DIR CLASSES OUTDIR
# CLASSES is the build's list of the palette classes, one a line, made from
# package/Units.def (package/Units.cmake).
set -u
export LC_ALL=C
formview=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source=$(cd "$2" && pwd)
gallery=$source/docs/gallery
list=$3
mkdir -p "$4"
out=$(cd "$4" && pwd)
failed=0

classes=$(grep -E '^[A-Za-z_][A-Za-z0-9_]*$' "$list" 2>/dev/null)
if [ -z "$classes" ]; then
  echo "FAIL $list names no class (it is made from package/Units.def when the build is configured)"
  failed=1
fi
for class in $classes; do
  if grep -lqE "^ *object [A-Za-z_][A-Za-z0-9_]*: $class\$" "$gallery"/*.dfm; then
    echo "ok   $class is in $(grep -lE "^ *object [A-Za-z_][A-Za-z0-9_]*: $class\$" "$gallery"/*.dfm |
      xargs -n1 basename | tr '\n' ' ')"
  else
    echo "FAIL $class (package/Units.def) is in no form of docs/gallery: add docs/gallery/<Unit>.dfm and .txt"
    failed=1
  fi
done

# The forms run where scripts/gallery runs them: beside a waterfall picture.
# Any 24-bit BMP will do here; the gallery script makes the real one.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source/tests/forms/carrier.bmp" "$work/waterfall.bmp"
for form in "$gallery"/*.dfm; do
  name=$(basename "$form" .dfm)
  args=()
  [ -f "$gallery/$name.script" ] && args=(--script "$gallery/$name.script")
  (cd "$work" && timeout 60 "$formview" "$form" "${args[@]}" --png "$out/$name.png") >"$out/$name.stdout" \
    2>"$out/$name.stderr"
  rc=$?
  if [ $rc != 0 ]; then
    echo "FAIL docs/gallery/$name.dfm: formview exit status $rc"
    cat "$out/$name.stderr"
    failed=1
  elif [ ! -s "$out/$name.png" ]; then
    echo "FAIL docs/gallery/$name.dfm: no picture written"
    failed=1
  else
    echo "ok   docs/gallery/$name.dfm renders"
  fi
done
exit $failed
