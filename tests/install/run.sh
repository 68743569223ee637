#!/usr/bin/env bash
# Installs the build into a scratch prefix, builds the example host against
# it with find_package and with pkg-config, and runs both.
#   run.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR
set -euo pipefail
build=$1 src=$2 scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

# find_package(ZUDADaru)
cmake -S "$src/examples/host" -B "$scratch/host" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/host" >/dev/null
"$scratch/host/example_host" "$scratch/host.png" | tee "$scratch/host.out"
grep -qx "event OnOverMax" "$scratch/host.out"
grep -qx "example_host: ok" "$scratch/host.out"

# pkg-config
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
# shellcheck disable=SC2046
c++ -o "$scratch/host-pc" "$src/examples/host/main.cpp" $(pkg-config --cflags --libs zudadaru)
"$scratch/host-pc" | grep -qx "example_host: ok"

# The installed tools find the installed module.
"$prefix/bin/formview" --palette --module "$prefix/lib/libZUDADaru.so" >/dev/null
"$prefix/bin/formview" --palette >/dev/null
echo "install: ok"
