#!/usr/bin/env bash
# Adds a scratch unit to a copy of the tree by the steps of "Adding a control"
# in docs/ARCHITECTURE.md, builds what the affected tests need, runs them,
# and checks that the files it touched are exactly the ones the guide lists.
# Then it checks that the deliberate checks notice a unit added carelessly:
# without its line in the published order, and without its gallery form.
#
#   tests/scratch_unit/run.sh [JOBS]     (default: 2 parallel build jobs)
#
# The copy holds the files git tracks, as they are in the working tree; it
# and its build live in a temporary folder that is removed at the end
# (ZD_SCRATCH_KEEP=1 keeps it). Exit status 0 when every step holds.
set -euo pipefail
export LC_ALL=C
jobs=${1:-2}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
if [ "${ZD_SCRATCH_KEEP:-0}" = 1 ]; then
  echo "scratch unit: keeping $work"
else
  trap 'rm -rf "$work"' EXIT
fi
src=$work/src
build=$work/build
started=$(date +%s)
step() { echo "scratch unit [$(($(date +%s) - started)) s]: $*"; }
fail() {
  echo "scratch unit: FAIL $*" >&2
  exit 1
}

# The unit: a lamp that fills itself with one colour, in buttons/.
unit=ScratchLamp
lower=scratchlamp
folder=buttons
class=TScratchLamp

git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1 || fail "$root is not a git checkout"
step "copying the tracked files into $src"
mkdir -p "$src"
(cd "$root" && git ls-files -z | while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf -) | tar -xf - -C "$src"
git -C "$src" init -q
git -C "$src" add -A
git -C "$src" -c user.name=scratch -c user.email=scratch@localhost commit -qm "the tree as copied"

# 1. The class, with its two procedures at the end of its .cpp.
cat >"$src/$folder/$unit.h" <<EOF
#pragma once
// A lamp that fills itself with LampColor.

#include "rtl/TypInfo.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

class $class : public TGraphicControl {
public:
  explicit $class(TComponent* owner);

  TColor LampColor() const { return FLampColor; }
  void SetLampColor(TColor value);

  static void Publish(ClassInfoBuilder<$class>& c);

protected:
  void Paint() override;

private:
  TColor FLampColor = clLime;
};
EOF
cat >"$src/$folder/$unit.cpp" <<EOF
// The lamp.

#include "$folder/$unit.h"

#include "package/Unit.h"

$class::$class(TComponent* owner) : TGraphicControl(owner) {}

void $class::SetLampColor(TColor value) {
  FLampColor = value;
  Repaint();
}

void $class::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(FLampColor);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(TRect(0, 0, Width(), Height()));
}

void $class::Publish(ClassInfoBuilder<$class>& c) {
  c.Color("LampColor", &$class::LampColor, &$class::SetLampColor, clLime);
}

void ${unit}_RegisterClasses() { zudadaru::RegisterUnitClass<$class, TGraphicControl>("$class"); }

void ${unit}_Register() { zudadaru::RegisterOnPalette({&GetClassInfo<$class>()}); }
EOF

# 2. Its line at the end of the unit list.
echo "ZD_UNIT($unit, \"$class\")" >>"$src/package/Units.def"

# 3. The same place in the published order.
published=$src/tests/package/published_order_test.cpp
cp "$published" "$work/published_order_test.cpp.before"
perl -0pi -e 's/(const PublishedUnit kPublished\[\] = \{\n(?:    .*\n)*)(\};)/$1    {"'$unit'", {"'$class'"}},\n$2/' \
  "$published"
grep -q "{\"$unit\", {\"$class\"}}" "$published" || fail "could not add $unit to kPublished in $published"

# 4. Its test.
cat >"$src/tests/package/${lower}_test.cpp" <<EOF
// $class: its colour on the form, and its class in the package module.

#include "$folder/$unit.h"

#include <gtest/gtest.h>

#include "package/Zudadaru.h"
#include "support/ControlTest.h"
#include "vcl/Controls.h"
#include "vcl/Palette.h"

namespace {

TEST($unit, PaintsItsLampColor) {
  zd_test::FormFixture f(100, 60);
  auto* lamp = f.Make<$class>(10, 10, 20, 20);
  f.Paint();
  EXPECT_EQ(f.Pixel(15, 15), clLime);
  lamp->SetLampColor(clRed);
  f.Paint();
  EXPECT_EQ(f.Pixel(15, 15), clRed);
}

TEST($unit, IsAClassOfThePackageModule) {
  const ClassInfo* cls = FindClass("$class");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(FindClassHInstance(cls), zudadaru::Instance());
}

}  // namespace
EOF

# 5. Its gallery form and paragraph (the picture is drawn below).
cat >"$src/docs/gallery/$unit.dfm" <<EOF
object Gallery: TForm
  Width = 80
  Height = 40
  Color = clSilver
  object Green: $class
    Left = 10
    Top = 10
    Width = 20
    Height = 20
  end
  object Red: $class
    Left = 40
    Top = 10
    Width = 20
    Height = 20
    LampColor = clRed
  end
end
EOF
echo "$class: a square lamp in its LampColor." >"$src/docs/gallery/$unit.txt"

# 6. The documentation: the README's class table and the guide's unit table.
perl -pi -e 's/^(\| Buttons and indicators \|.*) \|$/$1, `'$class'` (lamp) |/' "$src/README.md"
grep -q "\`$class\` (lamp)" "$src/README.md" || fail "could not add $class to the README's class table"
count=$(grep -cE '^\| [0-9]+ \| `' "$src/docs/ARCHITECTURE.md")
row="| $((count + 1)) | \`$unit\` | \`$folder/\` | \`$class\` | \`TGraphicControl\` |"
awk -v row="$row" '{ line[NR] = $0 } /^\| [0-9]+ \| `/ { last = NR }
  END { for (i = 1; i <= NR; i++) { print line[i]; if (i == last) print row } }' "$src/docs/ARCHITECTURE.md" \
  >"$work/ARCHITECTURE.md" && mv "$work/ARCHITECTURE.md" "$src/docs/ARCHITECTURE.md"
grep -q "| \`$unit\` |" "$src/docs/ARCHITECTURE.md" || fail "could not add $unit to the guide's unit table"

step "configuring"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= -DZD_BUILD_BENCH=OFF -DZD_BUILD_EXAMPLES=OFF \
  >"$work/configure.log" 2>&1 || {
  cat "$work/configure.log"
  fail "configuring the copy"
}
step "building package_tests, module_unload_tests and formview with -j$jobs"
cmake --build "$build" -j "$jobs" --target package_tests module_unload_tests formview >"$work/build.log" 2>&1 || {
  tail -n 60 "$work/build.log"
  fail "building the copy"
}
step "drawing the gallery (target gallery)"
cmake --build "$build" --target gallery >"$work/gallery.log" 2>&1 || {
  cat "$work/gallery.log"
  fail "drawing the gallery"
}

step "running the tests the unit list feeds"
tests='^(PackageModule\.|PublishedOrder\.|PackageResources\.PackageDataDescribesThePackage$|ModuleUnload\.'
tests+="|$unit\\.|PropertyWalk|Package/PropertyWalk\\.|BigForm\\.|formview_scripts$|gallery_covers_classes$|gallery_up_to_date$)"
(cd "$build" && ctest -j "$jobs" --output-on-failure -R "$tests") >"$work/ctest.log" 2>&1 || {
  cat "$work/ctest.log"
  fail "the tests of the unit list"
}
grep -E "tests passed|Total Test time" "$work/ctest.log"
for t in "$unit.PaintsItsLampColor" "$unit.IsAClassOfThePackageModule" "PublishedOrder." "ModuleUnload." \
  "formview_scripts" "gallery_covers_classes" "EveryPropertyTakesTheEdgesOfItsType/$class"; do
  grep -qF "$t" "$work/ctest.log" || fail "the test $t did not run"
done

step "comparing the files touched with the guide's list"
guide=$(awk '/^## Adding a control/ { in_section = 1; next } in_section && /^## / { exit }
  in_section && /^```/ { if (in_block) exit; in_block = 1; next } in_block { print }' "$src/docs/ARCHITECTURE.md")
[ -n "$guide" ] || fail "docs/ARCHITECTURE.md: no list of files in \"Adding a control\""
echo "$guide" | sed -e "s|<folder>|$folder|g" -e "s|<Unit>|$unit|g" -e "s|<unit>|$lower|g" | sort >"$work/listed"
git -C "$src" status --porcelain --untracked-files=all | cut -c4- | sort >"$work/touched"
if ! diff -u "$work/listed" "$work/touched" >"$work/files.diff"; then
  echo "--- the guide lists (-), the steps touched (+):" >&2
  cat "$work/files.diff" >&2
  fail "the files a new unit touches are not the ones docs/ARCHITECTURE.md lists"
fi
sed 's/^/  /' "$work/touched"

step "checking that a unit missing from the published order is noticed"
cp "$published" "$work/published_order_test.cpp.after"
cp "$work/published_order_test.cpp.before" "$published"
cmake --build "$build" -j "$jobs" --target package_tests >>"$work/build.log" 2>&1 || fail "rebuilding package_tests"
set +e
"$build/bin/package_tests" --gtest_filter='PublishedOrder.*' >"$work/order.log" 2>&1
rc=$?
set -e
[ $rc = 1 ] || {
  cat "$work/order.log"
  fail "the published order check ended with status $rc, expected a plain failure (1)"
}
grep -q "write the new order into kPublished" "$work/order.log" || fail "the published order check gave no advice"
grep -q "^  $unit: $class\$" "$work/order.log" || fail "the published order check did not print the new order"
cp "$work/published_order_test.cpp.after" "$published"

step "checking that a unit without a gallery form is noticed"
mv "$src/docs/gallery/$unit.dfm" "$work/$unit.dfm"
set +e
(cd "$build" && ctest --output-on-failure -R '^gallery_covers_classes$') >"$work/covers.log" 2>&1
rc=$?
set -e
mv "$work/$unit.dfm" "$src/docs/gallery/$unit.dfm"
[ $rc != 0 ] && grep -q "FAIL $class (package/Units.def) is in no form of docs/gallery" "$work/covers.log" || {
  cat "$work/covers.log"
  fail "gallery_covers_classes did not notice a class without a gallery form"
}

step "passed"
