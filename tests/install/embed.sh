#!/usr/bin/env bash
# Installs the build into a scratch prefix, builds the embedding example
# (examples/embed) on its own against it, and runs it on SDL's dummy video
# driver: it must render the form and answer a click.
#   embed.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR
set -euo pipefail
build=$1 src=$2 scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
cmake -S "$src/examples/embed" -B "$scratch/embed" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/embed" >/dev/null
# Built against the core targets: SDL2 is the program's own, none of the
# package's libraries it loads brings a window system (or the window host).
readelf -d "$scratch/embed/embed_example" | grep NEEDED | tee "$scratch/embed.needed"
if grep -q sdlhost "$scratch/embed.needed"; then
  echo "FAILED: the embed example needs the window host" >&2
  exit 1
fi
for lib in "$prefix"/lib/libzudadaru-rtl.so "$prefix"/lib/libzudadaru-vcl.so "$prefix"/lib/libZUDADaru.so; do
  if ldd "$lib" | grep -Ei 'libSDL2|libX11|libxcb|libwayland'; then
    echo "FAILED: $lib loads a window system" >&2
    exit 1
  fi
done
"$scratch/embed/embed_example" --headless --click-test --frames 10 | tee "$scratch/embed.out"
grep -qx "mode FM" "$scratch/embed.out"
grep -qx "click-test: ok" "$scratch/embed.out"
echo "embed install: ok"
