#!/bin/sh
# startup_order's own test: it orders what a run enters, the ifunc variants it
# did not pick and the data, and puts the read-only data of the object files
# it entered first; gives the same output twice; and fails, saying why, on a
# program that fails or has no symbol table.
#   startup_order_test.sh "TOOL" FIXTURE FAILING_FIXTURE EMULATOR MODELS OBJCOPY
set -eu
[ $# -eq 6 ] || { echo "usage: startup_order_test.sh \"TOOL\" FIXTURE FAILING_FIXTURE EMULATOR MODELS OBJCOPY" >&2; exit 2; }
tool=$1 fixture=$2 failing=$3 emulator=$4 models=$5 objcopy=$6
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
problem() { echo "startup_order_test: $*" >&2; exit 1; }

# shellcheck disable=SC2086 # TOOL may be an emulator and the tool
$tool "$fixture" "$fixture.map" "$scratch/order" "$scratch/script" "$emulator" "$models" || problem "the tool failed on $fixture"
line() { grep -nx "$1" "$scratch/order" | cut -d: -f1; }
first=$(line fixture_first) second=$(line fixture_second) main=$(line main)
[ -n "$main" ] && [ -n "$first" ] && [ -n "$second" ] || problem "what the run entered is missing"
[ "$main" -lt "$first" ] && [ "$first" -lt "$second" ] || problem "not in the order the run entered them"
[ -n "$(line fixture_variant_plain)" ] && [ -n "$(line fixture_variant_wide)" ] ||
  problem "both candidates of the ifunc must be listed"
[ -z "$(line fixture_unreached)" ] || problem "lists a function that nothing calls directly and the run never entered"
[ -n "$(line fixture_pointer)" ] || problem "the data objects are missing"
[ "$(wc -l <"$scratch/order")" -eq "$(sort -u "$scratch/order" | wc -l)" ] || problem "a name is listed twice"
grep -qx ' *\*startup_fixture\.c\.o(\.rodata)' "$scratch/script" ||
  problem "the script does not put the program's own read-only data first: $(cat "$scratch/script")"

# shellcheck disable=SC2086
$tool "$fixture" "$fixture.map" "$scratch/again" "$scratch/script-again" "$emulator" "$models"
cmp -s "$scratch/order" "$scratch/again" && cmp -s "$scratch/script" "$scratch/script-again" ||
  problem "two runs gave different lists"

expect_failure() {  # PROGRAM MESSAGE
  # shellcheck disable=SC2086
  if $tool "$1" "$fixture.map" "$scratch/failed" "$scratch/failed.ld" "$emulator" "$models" 2>"$scratch/err"; then problem "no failure on $1"; fi
  grep -qF "$2" "$scratch/err" || problem "on $1 it said: $(cat "$scratch/err")"
}
expect_failure "$failing" "exited with status 3"
"$objcopy" --strip-all "$fixture" "$scratch/stripped"
expect_failure "$scratch/stripped" "has no symbol table"
expect_failure "$scratch/missing" "cannot read"
head -c 4096 "$fixture" >"$scratch/truncated"
expect_failure "$scratch/truncated" "is malformed"
echo "startup_order_test: passed"
