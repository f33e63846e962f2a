#!/usr/bin/env bash
# Installs a build into a scratch prefix, checks what landed there, then uses
# the installed tree as other components do: every public header compiled on
# its own, a CMake project through find_package, and a plain compiler through
# pkg-config. A cross build is checked with its own compiler and toolchain file
# (CXX, TARNOVA_TOOLCHAIN_FILE), the target's pkg-config folders
# (TARNOVA_PKG_CONFIG_LIBDIR) and its programs run under TARNOVA_EMULATOR.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cxx=${CXX:-c++}
read -ra emulator <<<"${TARNOVA_EMULATOR:-}"
# The consumer project is configured with the build's own generator.
generator=${TARNOVA_GENERATOR:-Unix Makefiles}
source "$source/tests/skip_without.sh"
skip_without pkg-config "$cxx"

cmake --install "$build" --prefix "$prefix" >/dev/null
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
for file in bin/tarnova_core share/man/man1/tarnova_core.1.gz "$libdir/libtarnova.a" \
  "$libdir/cmake/Tarnova/TarnovaConfig.cmake" "$libdir/pkgconfig/tarnova.pc"; do
  [[ -f $prefix/$file ]] || { echo "not installed: $file"; exit 1; }
done
# Nothing else: what the install list in docs/packaging.md names, and nothing
# that belongs to the project's Debian packages alone (each package's licence
# and changelog, the debug split and its documentation link, the lintian
# override), which a distribution's packaging makes itself.
unexpected=$(cd "$prefix" && find . ! -type d | sed 's@^\./@@' | grep -Ev \
  -e '^(bin/tarnova_core|share/man/man1/tarnova_core\.1\.gz)$' \
  -e "^$libdir/(libtarnova\.a|pkgconfig/tarnova\.pc|cmake/Tarnova/[A-Za-z-]+\.cmake)\$" \
  -e '^include/tarnova/.+\.h$' || true)
[[ -z $unexpected ]] || { echo "installed but not expected:"; echo "$unexpected"; exit 1; }
"${emulator[@]}" "$prefix/bin/tarnova_core" | diff -u "$source/tarnova/tarnova_core/testing/expected_report.txt" - ||
  { echo "the installed program prints another report"; exit 1; }
zcat "$prefix/share/man/man1/tarnova_core.1.gz" | grep '^\.SH EXIT STATUS' >/dev/null

# Only the public interface is installed, and each header stands alone.
(cd "$prefix/include" && find . -type f | sed 's@^\./@@' | sort) > "$scratch/headers"
# The public headers are those the library's modules declare (HEADERS), as the
# configure step lists them (tarnova_modules.txt, cmake/modules.cmake).
want_headers=$(awk '$1 == "public" { print $3 }' "$build/tarnova_modules.txt" | sort)
[[ -n $want_headers ]] || { echo "$build/tarnova_modules.txt declares no public header"; exit 1; }
[[ $(cat "$scratch/headers") == "$want_headers" ]] || { echo "installed headers:"; cat "$scratch/headers"; exit 1; }
# Warnings are errors only where the build's are (the strict presets): a newer
# compiler's new warning must not fail anyone else's build.
werror=()
[[ ${TARNOVA_WARNINGS_AS_ERRORS:-0} != 1 ]] || werror=(-Werror)
while read -r header; do
  echo "#include <$header>" | "$cxx" -std=c++20 -fsyntax-only -Wall -Wextra "${werror[@]}" -I"$prefix/include" -x c++ - ||
    { echo "does not compile alone: <$header>"; exit 1; }
done < "$scratch/headers"

source "$source/tests/expected_report.sh"
want=$consumer_output
check_consumer() {
  local got
  got=$("${emulator[@]}" "$1")
  [[ $got == "$want" ]] || { echo "$2 consumer printed '$got', expected '$want'"; exit 1; }
}

# CMake, with no language standard of its own.
toolchain=()
[[ -z ${TARNOVA_TOOLCHAIN_FILE:-} ]] || toolchain=(--toolchain "$TARNOVA_TOOLCHAIN_FILE")
cmake -S "$source/tests/consumer" -B "$scratch/cmake-consumer" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" \
  "${toolchain[@]}" >/dev/null
cmake --build "$scratch/cmake-consumer" >/dev/null
check_consumer "$scratch/cmake-consumer/tarnova_consumer" CMake

# pkg-config and a plain compiler.
if [[ -n ${TARNOVA_PKG_CONFIG_LIBDIR:-} ]]; then
  export PKG_CONFIG_LIBDIR=$prefix/$libdir/pkgconfig:$TARNOVA_PKG_CONFIG_LIBDIR
else
  export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
fi
# The default query (what most build systems ask) links, as does --static, and
# the paths come out plain, with no "." or ".." in them.
for query in "--cflags --libs" "--cflags --libs --static"; do
  read -ra options <<<"$query"
  flags=$(pkg-config "${options[@]}" tarnova)
  [[ $flags/ != *"/./"* && $flags/ != *"/../"* ]] || { echo "pkg-config $query tarnova: paths not normalised: $flags"; exit 1; }
  # shellcheck disable=SC2086  # the flags are words
  "$cxx" -std=c++20 "$source/tests/consumer/main.cc" -o "$scratch/pc-consumer" $flags ||
    { echo "pkg-config $query tarnova does not link: $flags"; exit 1; }
  check_consumer "$scratch/pc-consumer" "pkg-config $query"
done
echo "installed library works through CMake and pkg-config: $want"
