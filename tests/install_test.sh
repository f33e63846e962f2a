#!/usr/bin/env bash
# Installs a build into a scratch prefix, checks what landed there, then uses
# the installed tree as other components do: every public header compiled on
# its own, the version header against the project's, and the examples (a
# program, and a shared object with a program that links it) built through
# find_package and through pkg-config, the program printing what
# docs/library.md says. A cross build is checked with its own compiler and
# toolchain file (CXX, TARNOVA_TOOLCHAIN_FILE), the target's pkg-config folders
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
# Nothing else: the install list of docs/packaging.md; licences, changelogs and
# debug symbols are the packaging's.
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

# The version the header gives is the project's.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
printf '#include <tarnova/version.h>\n#include <cstdio>\nint main() { std::printf("%%d.%%d.%%d %%s", %s); }\n' \
  'TARNOVA_VERSION_MAJOR, TARNOVA_VERSION_MINOR, TARNOVA_VERSION_PATCH, TARNOVA_VERSION' >"$scratch/version.cc"
"$cxx" -std=c++20 -I"$prefix/include" "$scratch/version.cc" -o "$scratch/version"
[[ $("${emulator[@]}" "$scratch/version") == "$version $version" ]] ||
  { echo "tarnova/version.h gives '$("${emulator[@]}" "$scratch/version")', the project $version"; exit 1; }

source "$source/tests/example_output.sh"
want_registries=$(guide_block "The example prints:")
want_plugin_host=$(guide_block "The plugin's host prints:")
check_examples() {  # FOLDER HOW: the example program and the plugin's host, built in FOLDER
  local program want got
  for program in registries plugin_host; do
    want=want_$program
    got=$("${emulator[@]}" "$1/$program")
    [[ $got == "${!want}" ]] || { printf '%s: %s printed\n%s\nnot\n%s\n' "$2" "$program" "$got" "${!want}"; exit 1; }
  done
}

# CMake, with no language standard of its own.
toolchain=()
[[ -z ${TARNOVA_TOOLCHAIN_FILE:-} ]] || toolchain=(--toolchain "$TARNOVA_TOOLCHAIN_FILE")
cmake -S "$source/examples" -B "$scratch/cmake-examples" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" \
  "${toolchain[@]}" >/dev/null
cmake --build "$scratch/cmake-examples" >"$scratch/cmake-examples.log" ||
  { cat "$scratch/cmake-examples.log"; echo "the examples do not build through CMake"; exit 1; }
check_examples "$scratch/cmake-examples" CMake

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
  out=$scratch/pc${#options[@]}
  mkdir "$out"
  # shellcheck disable=SC2086  # the flags are words
  "$cxx" -std=c++20 "$source/examples/registries.cc" -o "$out/registries" $flags &&
    "$cxx" -std=c++20 -shared -fPIC "$source/examples/roster_plugin.cc" -o "$out/libroster_plugin.so" $flags &&
    "$cxx" "$source/examples/plugin_host.cc" -o "$out/plugin_host" -L"$out" -lroster_plugin -Wl,-rpath,"$out" ||
    { echo "pkg-config $query tarnova does not link: $flags"; exit 1; }
  check_examples "$out" "pkg-config $query"
done
echo "installed library works through CMake and pkg-config, in programs and shared objects"
