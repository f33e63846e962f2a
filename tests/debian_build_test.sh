#!/usr/bin/env bash
# Builds the Debian packages with Debian's own tools: a copy of the tree with
# packaging/debian as its debian/, built by dpkg-buildpackage -us -uc -b;
# natively, or for ARCH (-a ARCH, DEB_BUILD_OPTIONS
# crossbuildcanrunhostbinaries: the target's programs run under qemu-user).
# PROFILE "distribution" builds as a Debian maintainer does (debhelper's
# defaults, no project option), dh_auto_test running the suite, with the
# fortification level 3 asked for, which Debian 12 does not give; "static"
# builds the project's own packages (the build profile static, with nocheck:
# the presets' suites test that build), which must hold the static program,
# stripped, its debug information in the debug package under its build ID,
# and what it holds of other packages declared in its Built-Using and
# Static-Built-Using fields and copyright. The fortification asked for
# reaches each compile alone, with one stack protector and warnings that stay
# warnings; blhc has nothing to say about the build log, lintian (pedantic)
# nothing but information about the packages, and the packaged program prints
# the exact report. The build's make synchronises each target's output, so
# that the log blhc reads is the same whatever the number of jobs. Skipped,
# with the reason, when a tool or a build dependency is missing (a cross
# compiler, the target's libraries).
#   debian_build_test.sh SOURCE_DIR EXPECTED_REPORT distribution|static [ARCH EMULATOR]
set -euo pipefail
source=$1
expected_report=$2
profile=$3
arch=${4:-}
emulator=${5:-}
source "$source/tests/skip_without.sh"
skip_without dpkg-buildpackage dpkg-checkbuilddeps dh lintian blhc
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The tree as a source package: what is checked out, without builds or git.
tree=$scratch/tarnova
mkdir "$tree"
tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$tree" -xf -
cp -R "$tree/packaging/debian" "$tree/debian"

DEB_BUILD_OPTIONS="parallel=$(nproc)${arch:+ crossbuildcanrunhostbinaries}"
case $profile in
  distribution) check_options=() fortify=-D_FORTIFY_SOURCE=3 ;;
  static) check_options=(-Pstatic,nocheck) DEB_BUILD_OPTIONS+=" nocheck" ;;
  *) echo "usage: debian_build_test.sh SOURCE_DIR EXPECTED_REPORT distribution|static [ARCH EMULATOR]"; exit 2 ;;
esac
if [[ -n $arch ]]; then
  check_options+=(-a "$arch")
  # The cross compilers, which dpkg-checkbuilddeps does not ask for, and the
  # emulator.
  triplet=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)
  skip_without "$triplet-gcc" "$triplet-g++" "$emulator"
fi
(cd "$tree" && dpkg-checkbuilddeps "${check_options[@]}") >"$scratch/deps" 2>&1 ||
  { echo "skipped: the build dependencies${arch:+ for $arch} are not installed:"; cat "$scratch/deps"; exit 77; }
options=(-us -uc -b "${check_options[@]}")

# The distribution's compilers and flags alone, with the fortification asked
# for or, in the static profile, the distribution's own.
unset CC CXX CFLAGS CXXFLAGS CPPFLAGS LDFLAGS MAKEFLAGS MAKELEVEL DEB_BUILD_PROFILES
if [[ $profile == distribution ]]; then
  for kind in CPPFLAGS CFLAGS CXXFLAGS; do export "DEB_${kind}_STRIP=-D_FORTIFY_SOURCE=2"; done
  export DEB_CPPFLAGS_APPEND=$fortify
else
  fortify=$(dpkg-buildflags --get CPPFLAGS | grep -o -- '-D_FORTIFY_SOURCE=[0-9]*')
fi
export DEB_BUILD_OPTIONS
export MAKEFLAGS=--output-sync=target
log=$scratch/build.log
(cd "$tree" && timeout --kill-after=30 2400 dpkg-buildpackage "${options[@]}") >"$log" 2>&1 ||
  { echo "dpkg-buildpackage ${options[*]} failed (status $?):"; tail -60 "$log"; exit 1; }

# Each compile: fortification at the level asked for and no other, one stack
# protector, and warnings that are not errors.
host=$(dpkg-architecture ${arch:+-a "$arch"} -qDEB_HOST_GNU_TYPE 2>/dev/null)
cache=$tree/obj-$host/CMakeCache.txt
cc=$(sed -n 's/^CMAKE_C_COMPILER:[A-Z]*=//p' "$cache")
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$cache")
# Make runs each folder's compiles from that folder: "cd DIR && COMPILER ...".
compiles=$(awk -v cc="$cc " -v cxx="$cxx " '{ sub(/^cd [^ ]+ && /, "") }
  (index($0, cc) == 1 || index($0, cxx) == 1) && / -c /' "$log")
[[ -n $compiles ]] || { echo "no compile commands of $cc or $cxx in the build log"; exit 1; }
while read -r command; do
  [[ $(grep -o -- '-D_FORTIFY_SOURCE=[0-9]*' <<<"$command" | sort -u) == "$fortify" ]] ||
    { echo "not $fortify alone: $command"; exit 1; }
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
# emulator); the library is built with stack protection.
for deb in "$scratch"/*.deb; do dpkg-deb -x "$deb" "$scratch/root"; done
program=$scratch/root/usr/bin/tarnova_core
${emulator:+"$emulator"} "$program" | diff -u "$expected_report" - ||
  { echo "the packaged program prints another report"; exit 1; }
"$host-nm" -u "$scratch"/root/usr/lib/*/libtarnova.a | grep __stack_chk_fail >/dev/null ||
  { echo "libtarnova.a was built without stack protection"; exit 1; }
[[ $profile == static ]] || { echo "dpkg-buildpackage ${options[*]}: built, tested, and clean for blhc and lintian"; exit 0; }

# The static program: no run-time dependencies, stripped, its debug
# information in the debug package under its build ID.
core=$(find "$scratch" -maxdepth 1 -name 'tarnova-core_*.deb')
dbgsym=$(find "$scratch" -maxdepth 1 -name 'tarnova-core-dbgsym_*.deb')
[[ -n $dbgsym ]] || { echo "no debug package in $scratch:"; ls "$scratch"; exit 1; }
[[ -z $(dpkg-deb --field "$core" Depends) ]] || { echo "tarnova-core depends on: $(dpkg-deb --field "$core" Depends)"; exit 1; }
! "$host-readelf" --sections "$program" | grep -E '\.(symtab|debug_info) ' >/dev/null || { echo "the packaged program is not stripped"; exit 1; }
build_id=$("$host-readelf" --notes "$program" | sed -n 's/.*Build ID: //p')
[[ $(dpkg-deb --field "$dbgsym" Build-Ids) == "$build_id" ]] || { echo "the debug package is not for build ID $build_id"; exit 1; }
debug_file=$scratch/root/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
"$host-readelf" --syms "$debug_file" | grep -E ' main$' >/dev/null || { echo "$debug_file names no main"; exit 1; }

# What the program holds of other packages, found here from the archives that
# the compiler and the build link: each archive's package is declared in
# Static-Built-Using by its source at the version installed here (the C
# library's in Built-Using too), and its copyright text is in tarnova-core's
# copyright word for word. Nothing else is declared, and no ICU library but
# this system's is named.
owner() {  # ARCHIVE: the installed package that holds it
  local path
  for path in "$(realpath -s "$1")" "$(realpath "$1")"; do
    dpkg-query --search "$path" 2>/dev/null | grep -v '^diversion' | sed 's/: .*//; s/,.*//' && return
  done
  echo "no package holds $1"
  return 1
}
source_of() {  # PACKAGE
  dpkg-query --show --showformat='${source:Package} (= ${source:Version})' "$1"
}
holds_text() {  # FILE TEXT_FILE: TEXT_FILE's lines appear in FILE in a row
  local start lines
  lines=$(wc -l <"$2")
  for start in $(grep -nxF -- "$(head -1 "$2")" "$1" | cut -d: -f1); do
    sed -n "$start,$((start + lines - 1))p" "$1" | cmp -s - "$2" && return
  done
  return 1
}
copyright=$scratch/root/usr/share/doc/tarnova-core/copyright
static_built_using=$(dpkg-deb --field "$core" Static-Built-Using)
built_using=$(dpkg-deb --field "$core" Built-Using)
icu_archive=$(sed -n 's/^TARNOVA_ICU_UC_ARCHIVE:FILEPATH=//p' "$cache")
libc=$("$cxx" -print-file-name=libc.a)
for archive in "$libc" "$("$cxx" -print-file-name=libstdc++.a)" "$icu_archive"; do
  package=$(owner "$archive")
  declared=$(source_of "$package")
  [[ ", $static_built_using, " == *", $declared, "* ]] ||
    { echo "Static-Built-Using '$static_built_using' lacks $declared ($archive)"; exit 1; }
  sed -e 's/^[[:space:]]*$/./' -e 's/^/ /' "/usr/share/doc/${package%%:*}/copyright" >"$scratch/licence"
  holds_text "$copyright" "$scratch/licence" || { echo "tarnova-core's copyright lacks that of $package"; exit 1; }
done
[[ $built_using == "$(source_of "$(owner "$libc")")" ]] || { echo "Built-Using is '$built_using', not the C library's source"; exit 1; }
installed=$(dpkg-query --show --showformat='${source:Package} (= ${source:Version})\n' | sort -u)
while read -r entry; do
  grep -qxF -- "$entry" <<<"$installed" || { echo "Static-Built-Using names $entry, not installed here"; exit 1; }
done <<<"${static_built_using//, /$'\n'}"
for library in $(grep -o 'libicu[0-9]\+' "$copyright" | sort -u); do
  dpkg-query --show "$library" >/dev/null 2>&1 || { echo "the copyright names $library, not on this system"; exit 1; }
done
echo "dpkg-buildpackage ${options[*]}: built, clean for blhc and lintian, the static program's packages whole"
