#!/usr/bin/env bash
# Compiles each public header in a translation unit of its own, alone or
# with a foreign header included before it and after it, and one unit with
# all the headers together (in both orders too). Reports every unit that
# fails, with the compiler's first errors.
#   check_headers.sh CXX SOURCE_DIR SCRATCH FOREIGN [FLAGS...]
# FOREIGN is a header name such as X11/Xlib.h, or "-" for none. Exit status
# 77 (skipped) when the foreign header is not installed.
set -uo pipefail
cxx=$1 src=$2 scratch=$3 foreign=$4
shift 4
extra=("$@")
flags=(-std=c++20 -Wall -Wextra -pedantic -Werror -fsyntax-only
       -I"$src/rtl/include" -I"$src/vcl/include" -I"$src" "${extra[@]}")

rm -rf "$scratch"
mkdir -p "$scratch"
if [ "$foreign" != - ] && ! printf '#include <%s>\n' "$foreign" | "$cxx" "${flags[@]}" -x c++ - 2>/dev/null; then
  echo "skipped: <$foreign> is not installed (or does not compile on its own)"
  exit 77
fi

# The installed headers: rtl/, vcl/ and the units' headers.
mapfile -t headers < <(cd "$src/rtl/include" && ls rtl/*.h; cd "$src/vcl/include" && ls vcl/*.h
                       cd "$src" && ls package/*.h buttons/*.h meters/*.h sliders/*.h spectrum/*.h)
# vcl/ShortNames.h brings back the short names that X11 declares itself.
if [[ "$foreign" == X11/* ]]; then
  mapfile -t headers < <(printf '%s\n' "${headers[@]}" | grep -vx 'vcl/ShortNames.h')
fi

units=()
write_unit() {  # NAME LINE...
  local file=$scratch/$1.cpp
  shift
  printf '%s\n' "$@" >"$file"
  units+=("$file")
}
all=()
for h in "${headers[@]}"; do all+=("#include \"$h\""); done
n=0
if [ "$foreign" = - ]; then
  for h in "${headers[@]}"; do write_unit "$((n++))" "#include \"$h\""; done
  write_unit all "${all[@]}"
else
  for h in "${headers[@]}"; do
    write_unit "$((n++))" "#include <$foreign>" "#include \"$h\""
    write_unit "$((n++))" "#include \"$h\"" "#include <$foreign>"
  done
  write_unit all-after "#include <$foreign>" "${all[@]}"
  write_unit all-before "${all[@]}" "#include <$foreign>"
fi

# Several compilers at a time (the units with Qt's headers are slow); the
# flags go in a response file.
printf '"%s"\n' "${flags[@]}" >"$scratch/flags.rsp"
# shellcheck disable=SC2016 # the inner shell expands its own arguments
printf '%s\0' "${units[@]}" |
  xargs -0 -n1 -P "${ZD_HEADER_JOBS:-3}" sh -c '"$1" @"$2" "$3" >"$3.log" 2>&1 || touch "$3.failed"' sh \
    "$cxx" "$scratch/flags.rsp"
failed=0
for u in "${units[@]}"; do
  if [ -e "$u.failed" ]; then
    failed=$((failed + 1))
    echo "FAILED: $(paste -sd'|' "$u" | sed 's/#include //g' | cut -c1-160)"
    grep -m3 'error' "$u.log" | sed 's/^/    /'
  fi
done
echo "${#units[@]} units, $failed failed (foreign header: $foreign)"
[ "$failed" -eq 0 ]
