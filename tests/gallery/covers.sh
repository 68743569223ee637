#!/usr/bin/env bash
# The gallery shows every class: each class on the package's palette page is
# the class of an object in some docs/gallery/*.dfm, and every form there
# renders (formview exits 0, with the form's script when it has one).
#   covers.sh FORMVIEW SOURCE_DIR OUTDIR
set -u
export LC_ALL=C
formview=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source=$(cd "$2" && pwd)
gallery=$source/docs/gallery
mkdir -p "$3"
out=$(cd "$3" && pwd)
failed=0

classes=$("$formview" --palette | sed -n 's/^  \([A-Za-z_][A-Za-z0-9_]*\)$/\1/p')
count=$(echo "$classes" | grep -c .)
if [ "$count" -lt 15 ]; then
  echo "FAIL formview --palette names $count classes, expected at least 15"
  failed=1
fi
for class in $classes; do
  if grep -lqE "^ *object [A-Za-z_][A-Za-z0-9_]*: $class\$" "$gallery"/*.dfm; then
    echo "ok   $class is in $(grep -lE "^ *object [A-Za-z_][A-Za-z0-9_]*: $class\$" "$gallery"/*.dfm |
      xargs -n1 basename | tr '\n' ' ')"
  else
    echo "FAIL $class is in no form of docs/gallery"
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
