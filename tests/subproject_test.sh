#!/usr/bin/env bash
# A parent project that adds this one as a subproject gets the library and
# nothing else: no program, tests, benchmarks or install rules, and
# it needs neither GoogleTest nor Google Benchmark.
#   subproject_test.sh SOURCE_DIR
set -euo pipefail
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The parent's build asks CMake's file API for its code model: the targets its
# build system defines, as an IDE sees them.
mkdir -p "$scratch/build/.cmake/api/v1/query"
: >"$scratch/build/.cmake/api/v1/query/codemodel-v2"
cmake -S "$source/tests/parent" -B "$scratch/build" -G "${TARNOVA_GENERATOR:-Unix Makefiles}" -DTARNOVA_SOURCE_DIR="$source" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$scratch/configure.log" ||
  { cat "$scratch/configure.log"; exit 1; }
cmake --build "$scratch/build" >/dev/null
source "$source/tests/example_output.sh"
[[ $("$scratch/build/tarnova_parent") == "$(guide_block "The example prints:")" ]]

# The targets the parent gets: its own, the library and the modules it is made
# of, as its configure step lists them (tarnova_modules.txt).
modules=$(awk '$1 == "module" && $4 == "library" { print "tarnova_" $2 }' "$scratch/build/tarnova/tarnova_modules.txt" |
  paste -sd'|')
[[ -n $modules ]]
targets=$(cmake -DREPLY="$scratch/build/.cmake/api/v1/reply" -P "$source/tests/codemodel_targets.cmake")
grep -qx tarnova_parent <<<"$targets" && grep -qx tarnova <<<"$targets" ||
  { echo "the parent's code model lacks the parent or the library:"; echo "$targets"; exit 1; }
others=$(grep -Evx "tarnova_parent|tarnova|$modules" <<<"$targets" || true)
[[ -z $others ]] || { echo "the parent got targets besides the library:"; echo "$others"; exit 1; }
[[ ! -e $scratch/build/tarnova/CTestTestfile.cmake ]] || { echo "the parent got tests"; exit 1; }
cmake --install "$scratch/build" --prefix "$scratch/prefix" >/dev/null
[[ ! -e $scratch/prefix ]] || { echo "the parent's install holds:"; find "$scratch/prefix" -type f; exit 1; }
