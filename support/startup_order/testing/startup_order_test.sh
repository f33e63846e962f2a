#!/bin/sh
# startup_order's test of the whole tool under the real emulator: it orders
# what a run enters and the ifunc variants it did not pick, but no data, and puts
# the read-only data of the object files it entered first; gives the same
# output twice; and fails, saying why and leaving no output behind, on a
# program that fails, never ends, loops forever, is dynamically linked or
# position-independent, has no
# symbol table or is missing, and on a missing or foreign link map. --check
# passes for the program's own order and fails on a name it lacks or that
# names data.
#   startup_order_test.sh "TOOL" EMULATOR MODELS OBJCOPY WORKS FAILS PAUSES LOOPS DYNAMIC STATIC_PIE
set -eu
[ $# -eq 10 ] || {
  echo "usage: startup_order_test.sh \"TOOL\" EMULATOR MODELS OBJCOPY WORKS FAILS PAUSES LOOPS DYNAMIC STATIC_PIE" >&2
  exit 2
}
tool=$1 emulator=$2 models=$3 objcopy=$4 fixture=$5 failing=$6 pausing=$7 looping=$8 dynamic=$9 static_pie=${10}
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
[ -z "$(line fixture_pointer)" ] || problem "lists a data object"
[ "$(wc -l <"$scratch/order")" -eq "$(sort -u "$scratch/order" | wc -l)" ] || problem "a name is listed twice"
grep -qx ' *\*startup_fixture\.c\.o(\.rodata)' "$scratch/script" ||
  problem "the script does not put the program's own read-only data first: $(cat "$scratch/script")"
# shellcheck disable=SC2086
$tool --check "$fixture" "$scratch/order" || problem "--check failed on the program's own order"

# shellcheck disable=SC2086
$tool "$fixture" "$fixture.map" "$scratch/again" "$scratch/script-again" "$emulator" "$models"
cmp -s "$scratch/order" "$scratch/again" && cmp -s "$scratch/script" "$scratch/script-again" ||
  problem "two runs gave different lists"
# shellcheck disable=SC2086
$tool --omit=fixture_first "$fixture" "$fixture.map" "$scratch/omitted" "$scratch/script-omitted" "$emulator" "$models"
! grep -qx fixture_first "$scratch/omitted" || problem "--omit=fixture_first left it in"
# The rules left out, as tools/bench --rules builds: what the runs entered, no
# read-only data moved.
# shellcheck disable=SC2086
$tool --callee-depth=0 --without=variants --without=rodata "$fixture" "$fixture.map" \
  "$scratch/entered" "$scratch/script-entered" "$emulator" "$models"
grep -qx main "$scratch/entered" && grep -qx fixture_first "$scratch/entered" ||
  problem "without the rules, what the run entered is missing"
! grep -q '(\.rodata)' "$scratch/script-entered" || problem "--without=rodata still moves read-only data"
[ "$(wc -l <"$scratch/entered")" -lt "$(wc -l <"$scratch/order")" ] || problem "the rules left out nothing"
for option in --callee-depth=x --without=everything; do
  # shellcheck disable=SC2086
  status=0 && $tool "$option" "$fixture" "$fixture.map" "$scratch/bad" "$scratch/bad.ld" "$emulator" "$models" \
    2>/dev/null || status=$?
  [ "$status" -eq 2 ] || problem "$option: status $status, not 2 for a wrong command line"
done

expect_failure() {  # MESSAGE TOOL-ARGUMENT...
  message=$1
  shift
  : >"$scratch/failed" && : >"$scratch/failed.ld"  # what an earlier build left
  # shellcheck disable=SC2086
  if $tool "$@" 2>"$scratch/err"; then problem "no failure with $*"; fi
  grep -qF "$message" "$scratch/err" || problem "with $* it said: $(cat "$scratch/err")"
  ! ls "$scratch"/failed* >/dev/null 2>&1 || problem "with $* it left $(ls "$scratch"/failed*)"
}
on() {  # PROGRAM [MAP]: the tool's arguments for PROGRAM, within time_limit seconds (5)
  echo --time-limit="${time_limit:-5}" "$1" "${2:-$1.map}" "$scratch/failed" "$scratch/failed.ld" "$emulator" "$models"
}
# shellcheck disable=SC2046
{
  expect_failure "exited with status 3" $(on "$failing")
  expect_failure "did not end within its time limit of 5 s" $(on "$pausing")
  # The loop must meet its trace limit long before its time limit, however
  # slow or loaded the machine: 1 MiB of log within 300 s.
  expect_failure "logged more than its trace limit of 1048576 bytes" --trace-limit=1 $(time_limit=300 on "$looping")
  expect_failure "is dynamically linked" $(on "$dynamic")
  expect_failure "is not a position-dependent executable" $(on "$static_pie")
  "$objcopy" --strip-all "$fixture" "$scratch/stripped"
  expect_failure "has no symbol table" $(on "$scratch/stripped" "$fixture.map")
  expect_failure "cannot read $scratch/missing: No such file or directory" $(on "$scratch/missing" "$fixture.map")
  head -c 4096 "$fixture" >"$scratch/truncated"
  expect_failure "is malformed" $(on "$scratch/truncated" "$fixture.map")
  expect_failure "cannot read $scratch/missing.map: No such file or directory" $(on "$fixture" "$scratch/missing.map")
  expect_failure "is not the link map of $fixture" $(on "$fixture" "$dynamic.map")
  expect_failure "cannot run $scratch/no-qemu (qemu-user's emulator): No such file or directory" \
    "$fixture" "$fixture.map" "$scratch/failed" "$scratch/failed.ld" "$scratch/no-qemu" "$models"
}
{ cat "$scratch/order" && echo not_in_the_fixture; } >"$scratch/foreign"
# shellcheck disable=SC2086
if $tool --check "$fixture" "$scratch/foreign" 2>"$scratch/err"; then problem "--check passed a name the program lacks"; fi
grep -qF "lacks 1 of the" "$scratch/err" && grep -qF "(not_in_the_fixture)" "$scratch/err" ||
  problem "--check said: $(cat "$scratch/err")"
# Nor a data object, which the tool never lists.
{ cat "$scratch/order" && echo fixture_pointer; } >"$scratch/data"
# shellcheck disable=SC2086
if $tool --check "$fixture" "$scratch/data" 2>"$scratch/err"; then problem "--check passed a data object"; fi
grep -qF "(fixture_pointer)" "$scratch/err" || problem "--check said: $(cat "$scratch/err")"
echo "startup_order_test: passed"
