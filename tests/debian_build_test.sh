#!/usr/bin/env bash
# Builds the project as a Debian maintainer does, with Debian's own tools: a
# copy of the tree with packaging/debian as its debian/ (debhelper's defaults,
# no project option), built by dpkg-buildpackage -us -uc -b, whose dh_auto_test
# runs the suite; natively, or for ARCH (-a ARCH, DEB_BUILD_OPTIONS
# crossbuildcanrunhostbinaries: the target's programs run under qemu-user). The
# fortification asked for (_FORTIFY_SOURCE=3, which Debian 12 does not give)
# reaches each compile alone, with one stack protector and warnings that stay
# warnings; blhc has nothing to say about the build log, lintian (pedantic)
# nothing but information about the packages, and the packaged program prints
# the exact report. The build's make synchronises each target's output, so
# that the log blhc reads is the same whatever the number of jobs. Skipped,
# with the reason, when a tool or a build dependency is missing (a cross
# compiler, the target's libraries).
#   debian_build_test.sh SOURCE_DIR EXPECTED_REPORT [ARCH EMULATOR]
set -euo pipefail
source=$1
expected_report=$2
arch=${3:-}
emulator=${4:-}
source "$source/tests/skip_without.sh"
skip_without dpkg-buildpackage dpkg-checkbuilddeps dh lintian blhc
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The tree as a source package: what is checked out, without builds or git.
tree=$scratch/tarnova
mkdir "$tree"
tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$tree" -xf -
cp -R "$tree/packaging/debian" "$tree/debian"

options=(-us -uc -b)
check_options=()
if [[ -n $arch ]]; then
  options+=(-a "$arch")
  check_options=(-a "$arch")
  # The cross compilers, which dpkg-checkbuilddeps does not ask for, and the
  # emulator.
  triplet=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)
  skip_without "$triplet-gcc" "$triplet-g++" "$emulator"
fi
(cd "$tree" && dpkg-checkbuilddeps "${check_options[@]}") >"$scratch/deps" 2>&1 ||
  { echo "skipped: the build dependencies${arch:+ for $arch} are not installed:"; cat "$scratch/deps"; exit 77; }

# The distribution's compilers and flags alone, fortification level 3 asked for.
unset CC CXX CFLAGS CXXFLAGS CPPFLAGS LDFLAGS MAKEFLAGS MAKELEVEL DEB_BUILD_PROFILES
for kind in CPPFLAGS CFLAGS CXXFLAGS; do export "DEB_${kind}_STRIP=-D_FORTIFY_SOURCE=2"; done
export DEB_CPPFLAGS_APPEND=-D_FORTIFY_SOURCE=3
DEB_BUILD_OPTIONS="parallel=$(nproc)${arch:+ crossbuildcanrunhostbinaries}"
export DEB_BUILD_OPTIONS
export MAKEFLAGS=--output-sync=target
log=$scratch/build.log
(cd "$tree" && timeout --kill-after=30 2400 dpkg-buildpackage "${options[@]}") >"$log" 2>&1 ||
  { echo "dpkg-buildpackage ${options[*]} failed (status $?):"; tail -60 "$log"; exit 1; }

# Each compile: fortification at the level asked for and no other, one stack
# protector, and warnings that are not errors.
host=$(dpkg-architecture "${check_options[@]}" -qDEB_HOST_GNU_TYPE 2>/dev/null)
cache=$tree/obj-$host/CMakeCache.txt
cc=$(sed -n 's/^CMAKE_C_COMPILER:[A-Z]*=//p' "$cache")
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$cache")
# Make runs each folder's compiles from that folder: "cd DIR && COMPILER ...".
compiles=$(awk -v cc="$cc " -v cxx="$cxx " '{ sub(/^cd [^ ]+ && /, "") }
  (index($0, cc) == 1 || index($0, cxx) == 1) && / -c /' "$log")
[[ -n $compiles ]] || { echo "no compile commands of $cc or $cxx in the build log"; exit 1; }
while read -r command; do
  fortify=$(grep -o -- '-D_FORTIFY_SOURCE=[0-9]*' <<<"$command" | sort -u)
  [[ $fortify == "-D_FORTIFY_SOURCE=3" ]] || { echo "fortify '$fortify' in: $command"; exit 1; }
  [[ $(grep -o -- '-fstack-protector[a-z-]*' <<<"$command" | wc -l) -eq 1 ]] || { echo "stack protector: $command"; exit 1; }
  [[ " $command " != *" -Werror "* ]] || { echo "warnings are errors: $command"; exit 1; }
done <<<"$compiles"

# Debian's check of the hardening flags in a build log: nothing to report.
blhc --buildd "$log" >"$scratch/blhc" || true
[[ ! -s $scratch/blhc ]] || { echo "blhc --buildd:"; cat "$scratch/blhc"; blhc "$log" | cut -c1-300; exit 1; }

# lintian on what was built: no error, no warning, no pedantic tag.
changes=$(find "$scratch" -maxdepth 1 -name 'tarnova_*.changes')
[[ -n $changes ]] || { echo "no .changes in $scratch:"; ls "$scratch"; exit 1; }
TMPDIR=$scratch lintian --allow-root --pedantic "$changes" >"$scratch/lintian" 2>&1 || true
if grep -E '^(E|W|P):' "$scratch/lintian"; then exit 1; fi

# The packaged program prints the exact report (a cross build's, under its
# emulator).
deb=$(find "$scratch" -maxdepth 1 -name 'tarnova-core_*.deb')
dpkg-deb -x "$deb" "$scratch/root"
${emulator:+"$emulator"} "$scratch/root/usr/bin/tarnova_core" | diff -u "$expected_report" - ||
  { echo "the packaged program prints another report"; exit 1; }
echo "dpkg-buildpackage ${options[*]}: built, tested, and clean for blhc and lintian"
