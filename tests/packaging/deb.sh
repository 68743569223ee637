#!/usr/bin/env bash
# Makes the Debian package of the build with cpack, checks what it holds and
# what it depends on, unpacks it into a scratch directory and builds the
# embedding example (examples/embed) and the minimal program against the
# unpacked /usr, then runs both.
#   deb.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR
set -euo pipefail
build=$1 src=$2 scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
(cd "$build" && cpack -G DEB -B "$scratch/cpack" >"$scratch/cpack.log") || {
  cat "$scratch/cpack.log" >&2
  exit 1
}
deb=$(ls "$scratch"/cpack/zudadaru_*.deb)
echo "package: $(basename "$deb")"
dpkg-deb -f "$deb" Package Version Depends | tee "$scratch/control"
grep -q '^Depends: .*libfreetype' "$scratch/control"
grep -q '^Depends: .*libsdl2' "$scratch/control"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for f in usr/lib/libzudadaru-rtl.so.1 usr/lib/libzudadaru-vcl.so.1 usr/lib/libzudadaru-sdlhost.so.1 \
         usr/lib/libZUDADaru.so usr/include/vcl/Embed.h usr/include/ZUDADaru/buttons/ModeButt.h \
         usr/lib/cmake/ZUDADaru/ZUDADaruConfig.cmake usr/lib/pkgconfig/zudadaru.pc usr/bin/formview; do
  [ -e "$root/$f" ] || { echo "FAILED: $f is not in the package" >&2; exit 1; }
done

cmake -S "$src/examples/embed" -B "$scratch/embed" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" >/dev/null
cmake --build "$scratch/embed" >/dev/null
"$scratch/embed/embed_example" --headless --click-test --frames 10 | grep -qx "click-test: ok"
cmake -S "$src/tests/install/minimal" -B "$scratch/minimal" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" >/dev/null
cmake --build "$scratch/minimal" >/dev/null
"$scratch/minimal/minimal" | grep -q "^minimal: ok"
"$root/usr/bin/formview" --palette >/dev/null
echo "deb: ok"
