#!/usr/bin/env bash
# Installs the build tree into a scratch prefix and uses the installed package as a host
# would: a consumer built with find_package(ZentrovaCore) and one built with pkg-config, both
# run; every installed header compiled; zv run from the prefix, then from a moved copy of it,
# finding its libraries and the lemmatiser beside itself and not in the build tree.
#   install_test.sh <build dir> <source dir> <C++ compiler> [extra compile and link flags]
set -euo pipefail
build=$1 source=$2 cxx=$3 flags=${4:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

fail() { echo "install_test: $*" >&2; exit 1; }
# Runs a step quietly; on failure shows its output and stops.
quiet() {
  "$@" > "$scratch/step.log" 2>&1 || { cat "$scratch/step.log" >&2; fail "failed: $*"; }
}

quiet cmake --install "$build" --prefix "$prefix"
libdir=$(cd "$prefix" && ls -d lib*/ | head -n 1)
libdir=${libdir%/}
[[ -f $prefix/$libdir/libZV7GeneralRuntimePack1.so ]] || fail "runtime library not installed"
[[ -f $prefix/$libdir/libZV7ZentrovaLemmatiser.so ]] || fail "lemmatiser not installed"
[[ -x $prefix/bin/zv ]] || fail "zv not installed"
if find "$prefix/include" -name '*_internal.h' | grep -q .; then fail "internal header installed"; fi

# Every installed header once in the consumer.
cd "$prefix/include/zentrova"
mapfile -t headers < <(find . -name '*.h' ! -name 'zentrova_lemmatiser.h' | sed 's#^\./##' | sort)
cd - >/dev/null
all_headers=$scratch/all_headers.cpp
for h in "${headers[@]}"; do echo "#include \"$h\""; done > "$all_headers"

# The CMake package.
quiet cmake -S "$source/tests/install/consumer" -B "$scratch/cmake-consumer" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
  -DZV_ALL_HEADERS="$all_headers"
quiet cmake --build "$scratch/cmake-consumer"
mkdir "$scratch/run1"
[[ $("$scratch/cmake-consumer/consumer" "$scratch/run1") == "consumer ok" ]] || fail "CMake consumer"

# The pkg-config files.
export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
# shellcheck disable=SC2046,SC2086
quiet "$cxx" $flags $(pkg-config --cflags zentrova-core zentrova-lemmatiser) \
  "$source/tests/install/consumer/consumer.cpp" -o "$scratch/pc-consumer" \
  $(pkg-config --libs zentrova-core zentrova-lemmatiser) -Wl,-rpath,"$prefix/$libdir"
mkdir "$scratch/run2"
[[ $("$scratch/pc-consumer" "$scratch/run2") == "consumer ok" ]] || fail "pkg-config consumer"

# zv from the prefix and from a moved copy: its libraries come from beside it.
dynamic=$(readelf -d "$prefix/bin/zv")
grep -q 'R.*PATH.*\[\$ORIGIN/\.\./'"$libdir"'\]' <<<"$dynamic" || fail "zv lacks RPATH \$ORIGIN/../$libdir"
if grep -F -q "$build" <<<"$dynamic"; then fail "zv refers to the build tree"; fi
unset ZV_LEMMATISER
run_zv() {
  local root=$1
  local out
  out=$("$root/bin/zv" lemmatise --quiet --freq --top 3 \
    --lemmas "$source/samples/lemma-en-irregular-verbs.txt" "$source/samples/brown-plain/cn01.txt") \
    || fail "zv lemmatise from $root"
  [[ -n $out ]] || fail "zv lemmatise from $root printed nothing"
  local libraries
  libraries=$(ldd "$root/bin/zv")
  grep -F -q "$root/bin/../$libdir/libZV7GeneralRuntimePack1.so" <<<"$libraries" \
    || fail "zv in $root does not load the runtime library beside it"
}
run_zv "$prefix"
mv "$prefix" "$scratch/moved"
run_zv "$scratch/moved"
echo "install_test: ok"
