#!/usr/bin/env bash
# Builds the Debian packages of a release build with CPack and checks them as
# Debian would: the split into the program, the library's development files and
# the program's debug symbols, their control fields, their contents, lintian,
# the stripped program and the debug information that belongs to it. A cross
# build is checked with its own READELF and NM, for TARNOVA_DEB_ARCHITECTURE,
# its program run under TARNOVA_EMULATOR.
#   package_test.sh BUILD_DIR EXPECTED_REPORT VERSION
set -euo pipefail
build=$1
expected_report=$2
version=$3
readelf=${READELF:-readelf}
nm=${NM:-nm}
read -ra emulator <<<"${TARNOVA_EMULATOR:-}"
source "$(dirname "$0")/skip_without.sh"
skip_without dpkg-deb lintian "$readelf" "$nm"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$scratch" >/dev/null
arch=${TARNOVA_DEB_ARCHITECTURE:-$(dpkg --print-architecture)}
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
core=$scratch/tarnova-core_${version}_$arch.deb
dev=$scratch/libtarnova-dev_${version}_$arch.deb
dbg=$scratch/tarnova-core-dbgsym_${version}_$arch.deb
for deb in "$core" "$dev" "$dbg"; do
  [[ -f $deb ]] || { echo "no package at $deb:"; ls "$scratch"; exit 1; }
done

expect_field() {  # DEB FIELD VALUE
  local got
  got=$(dpkg-deb --field "$1" "$2")
  [[ $got == "$3" ]] || { echo "$(basename "$1"): $2 is '$got', expected '$3'"; exit 1; }
}
expect_contents() {  # DEB FILE...
  local deb=$1
  shift
  dpkg-deb --contents "$deb" | awk '{print $6}' > "$scratch/contents"
  for file in "$@"; do
    grep -qx "$file" "$scratch/contents" || { echo "not in $(basename "$deb"): $file"; exit 1; }
  done
}

for deb in "$core" "$dev" "$dbg"; do
  expect_field "$deb" Version "$version"
  expect_field "$deb" Architecture "$arch"
  expect_field "$deb" Source tarnova
  long=$(dpkg-deb --field "$deb" Description | awk 'length > 80')
  [[ -z $long ]] || { echo "$(basename "$deb"): description lines over 80 columns: $long"; exit 1; }
done
expect_field "$core" Package tarnova-core
expect_field "$core" Section utils
expect_field "$core" Depends ""
expect_field "$dev" Package libtarnova-dev
expect_field "$dev" Section libdevel
expect_field "$dev" Depends libicu-dev
expect_field "$dbg" Package tarnova-core-dbgsym
expect_field "$dbg" Section debug
expect_field "$dbg" Depends "tarnova-core (= $version)"

expect_contents "$core" ./usr/bin/tarnova_core ./usr/share/man/man1/tarnova_core.1.gz \
  ./usr/share/doc/tarnova-core/copyright ./usr/share/doc/tarnova-core/changelog.gz \
  ./usr/share/lintian/overrides/tarnova-core
! grep -q '^\./usr/\(include\|lib\)/' "$scratch/contents" || { echo "tarnova-core holds development files"; exit 1; }
expect_contents "$dev" "./usr/$libdir/libtarnova.a" ./usr/include/tarnova/types/agent.h \
  "./usr/$libdir/cmake/Tarnova/TarnovaConfig.cmake" "./usr/$libdir/pkgconfig/tarnova.pc" \
  ./usr/share/doc/libtarnova-dev/copyright ./usr/share/doc/libtarnova-dev/changelog.gz
! grep -q '^\./usr/bin/' "$scratch/contents" || { echo "libtarnova-dev holds the program"; exit 1; }

# lintian, pedantic tags included: no error, no warning, no pedantic tag. Its
# temporary files (which it leaves behind) go to the scratch folder.
TMPDIR=$scratch lintian --allow-root --pedantic "$core" "$dev" "$dbg" > "$scratch/lintian" 2>&1 || true
if grep -E '^(E|W|P):' "$scratch/lintian"; then exit 1; fi

# The packaged program: the exact report, stripped, its debug information in
# the debug package under its build ID. (grep reads to the end: with pipefail,
# an early exit would fail the writer.)
for deb in "$core" "$dev" "$dbg"; do dpkg-deb --extract "$deb" "$scratch/root"; done
program=$scratch/root/usr/bin/tarnova_core
"${emulator[@]}" "$program" | diff -u "$expected_report" - || { echo "the packaged program prints another report"; exit 1; }
"$readelf" --sections "$program" | grep -E '\.(symtab|debug_info) ' >/dev/null && { echo "the packaged program is not stripped"; exit 1; }
build_id=$("$readelf" --notes "$program" | sed -n 's/.*Build ID: //p')
debug_file=$scratch/root/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
[[ -f $debug_file ]] || { echo "no debug information for build ID $build_id"; exit 1; }
"$readelf" --sections "$debug_file" | grep '\.debug_info ' >/dev/null || { echo "$debug_file holds no debug information"; exit 1; }
"$readelf" --syms "$debug_file" | grep -E ' main$' >/dev/null || { echo "$debug_file names no main"; exit 1; }
# As debhelper makes a debug package: its build IDs in the control file.
expect_field "$dbg" Build-Ids "$build_id"
expect_field "$dbg" Auto-Built-Package debug-symbols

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
icu_archive=$(sed -n 's/^TARNOVA_ICU_UC_ARCHIVE:FILEPATH=//p' "$build/CMakeCache.txt")
cxx=${CXX:-c++}
for archive in "$("$cxx" -print-file-name=libc.a)" "$("$cxx" -print-file-name=libstdc++.a)" "$icu_archive"; do
  package=$(owner "$archive")
  declared=$(source_of "$package")
  [[ ", $static_built_using, " == *", $declared, "* ]] ||
    { echo "Static-Built-Using '$static_built_using' lacks $declared ($archive)"; exit 1; }
  sed -e 's/^[[:space:]]*$/./' -e 's/^/ /' "/usr/share/doc/${package%%:*}/copyright" >"$scratch/licence"
  holds_text "$copyright" "$scratch/licence" || { echo "tarnova-core's copyright lacks that of $package"; exit 1; }
done
[[ $built_using == "$(source_of "$(owner "$("$cxx" -print-file-name=libc.a)")")" ]] ||
  { echo "Built-Using is '$built_using', not the C library's source"; exit 1; }
installed=$(dpkg-query --show --showformat='${source:Package} (= ${source:Version})\n' | sort -u)
while read -r entry; do
  grep -qxF -- "$entry" <<<"$installed" || { echo "Static-Built-Using names $entry, not installed here"; exit 1; }
done <<<"${static_built_using//, /$'\n'}"
for library in $(grep -o 'libicu[0-9]\+' "$copyright" | sort -u); do
  dpkg-query --show "$library" >/dev/null 2>&1 || { echo "the copyright names $library, not on this system"; exit 1; }
done

# The library is built with stack protection.
"$nm" -u "$scratch/root/usr/$libdir/libtarnova.a" | grep __stack_chk_fail >/dev/null ||
  { echo "libtarnova.a was built without stack protection"; exit 1; }
echo "packages ok: $(cd "$scratch" && ls ./*.deb | tr '\n' ' ')"
