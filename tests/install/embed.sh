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
"$scratch/embed/embed_example" --headless --click-test --frames 10 | tee "$scratch/embed.out"
grep -qx "mode FM" "$scratch/embed.out"
grep -qx "click-test: ok" "$scratch/embed.out"
echo "embed install: ok"
