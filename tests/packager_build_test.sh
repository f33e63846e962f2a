#!/usr/bin/env bash
# Builds as a Debian packager does with debhelper: the distribution's default
# compilers, its cmake configure (build type None, Makefiles that print every
# command, no option of the project's), the flags of dpkg-buildflags exported
# with CPPFLAGS folded into the compiler flags, and everything a default build
# makes, tests included (dh_auto_test runs them). _FORTIFY_SOURCE=3 is asked
# for. The distribution's flags win
# over the project's defaults, warnings stay warnings, blhc --buildd finds
# nothing to report in the build log, and the program prints the exact report.
#   packager_build_test.sh SOURCE_DIR EXPECTED_REPORT
set -euo pipefail
source=$1
expected_report=$2
command -v blhc >/dev/null || { echo "packager_build_test: blhc is missing (tools/test installs it)"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
arch=$(dpkg --print-architecture)
build=$scratch/build

# blhc reads the command lines of GCC, Debian's compiler, and of no other.
unset CC CXX
cppflags="$(dpkg-buildflags --get CPPFLAGS | sed 's/-D_FORTIFY_SOURCE=[0-9]//') -D_FORTIFY_SOURCE=3"
CFLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CFLAGS CXXFLAGS LDFLAGS
cmake -S "$source" -B "$build" -G "Unix Makefiles" -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_VERBOSE_MAKEFILE=ON \
  -DCMAKE_BUILD_TYPE=None "-DCMAKE_INSTALL_LIBDIR=lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)" \
  >"$scratch/configure.log" || { cat "$scratch/configure.log"; exit 1; }
# The log as dpkg-buildpackage starts it, which is where blhc starts reading.
log=$scratch/build.log
echo "dpkg-buildpackage: info: host architecture $arch" >"$log"
make -C "$build" -j"$(nproc)" >>"$log" 2>&1 || { tail -40 "$log"; exit 1; }

# Each compile: fortification at the level asked for and no other, one stack
# protector, and warnings that are not errors.
cc=$(sed -n 's/^CMAKE_C_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
# Make runs each folder's compiles from that folder: "cd DIR && COMPILER ...".
compiles=$(awk -v cc="$cc " -v cxx="$cxx " '{ sub(/^cd [^ ]+ && /, "") }
  (index($0, cc) == 1 || index($0, cxx) == 1) && / -c /' "$log")
[[ -n $compiles ]] || { echo "no compile commands in the build log"; exit 1; }
while read -r command; do
  fortify=$(grep -o -- '-D_FORTIFY_SOURCE=[0-9]*' <<<"$command" | sort -u)
  [[ $fortify == "-D_FORTIFY_SOURCE=3" ]] || { echo "fortify '$fortify' in: $command"; exit 1; }
  [[ $(grep -o -- '-fstack-protector[a-z-]*' <<<"$command" | wc -l) -eq 1 ]] || { echo "stack protector: $command"; exit 1; }
  [[ " $command " != *" -Werror "* ]] || { echo "warnings are errors: $command"; exit 1; }
done <<<"$compiles"

# Debian's check of the hardening flags in a build log: nothing to report.
blhc --buildd "$log" >"$scratch/blhc" || true
[[ ! -s $scratch/blhc ]] || { echo "blhc --buildd:"; cat "$scratch/blhc"; blhc "$log" | cut -c1-300; exit 1; }

"$build/tarnova_core" | diff -u "$expected_report" - || { echo "the packager's build prints another report"; exit 1; }
