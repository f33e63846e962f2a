#!/usr/bin/env bash
# Builds as a Debian packager does (debhelper's cmake: build type None, the
# flags of dpkg-buildflags, CPPFLAGS appended to the compiler flags), with
# _FORTIFY_SOURCE=3 asked for: the distribution's flags win over the project's
# defaults, warnings stay warnings, and the program prints the exact report.
#   packager_build_test.sh SOURCE_DIR REPORT_SHA256
set -euo pipefail
source=$1
want_sha256=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cppflags="$(dpkg-buildflags --get CPPFLAGS | sed 's/-D_FORTIFY_SOURCE=[0-9]//') -D_FORTIFY_SOURCE=3"
CFLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  LDFLAGS=$(dpkg-buildflags --get LDFLAGS) cmake -S "$source" -B "$scratch/build" -G Ninja \
  -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DTARNOVA_TESTS=OFF -DTARNOVA_BENCHMARKS=OFF >"$scratch/configure.log" || { cat "$scratch/configure.log"; exit 1; }

# Each compile of the project's code: fortification at the level asked for and
# no other, one stack protector, and warnings that are not errors.
commands=$(sed -n 's/^ *"command": "\(.*\)",$/\1/p' "$scratch/build/compile_commands.json")
[[ -n $commands ]] || { echo "no compile commands"; exit 1; }
while read -r command; do
  fortify=$(grep -o -- '-D_FORTIFY_SOURCE=[0-9]*' <<<"$command" | sort -u)
  [[ $fortify == "-D_FORTIFY_SOURCE=3" ]] || { echo "fortify '$fortify' in: $command"; exit 1; }
  [[ $(grep -o -- '-fstack-protector[a-z-]*' <<<"$command" | wc -l) -eq 1 ]] || { echo "stack protector: $command"; exit 1; }
  [[ " $command " != *" -Werror "* ]] || { echo "warnings are errors: $command"; exit 1; }
done <<<"$commands"

cmake --build "$scratch/build" >/dev/null
[[ $("$scratch/build/tarnova_core" | sha256sum | cut -d' ' -f1) == "$want_sha256" ]] ||
  { echo "the packager's build printed:"; "$scratch/build/tarnova_core"; exit 1; }
