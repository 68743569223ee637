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

# A program that sets no language level and only embeds: built with CMake
# and with pkg-config, it runs, and nothing it loads needs a window system.
cmake -S "$src/tests/install/minimal" -B "$scratch/minimal" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/minimal" >/dev/null
"$scratch/minimal/minimal" | tee "$scratch/minimal.out"
grep -q "^minimal: ok" "$scratch/minimal.out"
# shellcheck disable=SC2046
c++ -o "$scratch/minimal-pc" "$src/tests/install/minimal/main.cpp" $(pkg-config --cflags --libs zudadaru)
"$scratch/minimal-pc" | grep -q "^minimal: ok"
for program in "$scratch/minimal/minimal" "$scratch/minimal-pc"; do
  if ldd "$program" | grep -Ei 'libSDL2|libX11|libxcb|libwayland'; then
    echo "FAILED: $program loads a window system" >&2
    exit 1
  fi
done

# Every installed library has a SONAME with the major version, on a file
# with the full version.
for lib in zudadaru-rtl zudadaru-vcl zudadaru-sdlhost ZUDADaru; do
  soname=$(readelf -d "$prefix/lib/lib$lib.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  echo "lib$lib.so: SONAME $soname"
  [ "$soname" = "lib$lib.so.1" ] && [ -f "$prefix/lib/lib$lib.so.1.0.0" ]
done

# The installed tools find the installed module.
"$prefix/bin/formview" --palette --module "$prefix/lib/libZUDADaru.so" >/dev/null
"$prefix/bin/formview" --palette >/dev/null
echo "install: ok"
