#!/bin/sh
# tarnova_startup_order's test of the whole tool under the real emulator: it
# orders what a run enters and the ifunc variants it did not pick, but no
# data, and puts the read-only data of the object files it entered first;
# gives the same output twice; and fails, saying why and leaving no output
# behind, on a program that fails, never ends, loops forever, is dynamically
# linked or position-independent, has no symbol table or is missing, and on a
# missing or foreign link map. --check passes for the program's own order and
# fails on a name it lacks or that names data. The script puts the ifunc stubs
# before .text, in a segment that starts where its window puts it (not with
# --without=window), and the C library's tunables apart at the end of
# .data.rel.ro.
# Its time limit ends a run within twice the limit, and its log's bound stops
# the log at the bound (both by their effect, on an emulator of the test's
# own); its caller's environment reaches no run; a rename of SCRIPT that
# fails takes ORDER back. SIGINT, SIGTERM and SIGHUP mid-run, and its
# parent's death, leave no process of its or the emulator's and no file;
# SIGKILL leaves no process; each wait is bounded by the clock, so that a
# fault fails the test, not ctest's time-out.
#   startup_order_test.sh TOOL EMULATOR MODELS OBJCOPY WORKS FAILS PAUSES LOOPS DYNAMIC STATIC_PIE
set -eu
[ $# -eq 10 ] || {
  echo "usage: startup_order_test.sh TOOL EMULATOR MODELS OBJCOPY WORKS FAILS PAUSES LOOPS DYNAMIC STATIC_PIE" >&2
  exit 2
}
tool=$1 emulator=$2 models=$3 objcopy=$4 fixture=$5 failing=$6 pausing=$7 looping=$8 dynamic=$9 static_pie=${10}
scratch=$(mktemp -d)
# What a run under test left is ended with the test, so that a fault fails it
# now rather than at the run's time limit.
run=
# shellcheck disable=SC2086 # the PIDs, one a word
trap '[ -z "$run" ] || kill -s KILL $run 2>/dev/null || true; rm -rf "$scratch"' EXIT
problem() { echo "startup_order_test: $*" >&2; exit 1; }

"$tool" "$fixture" "$fixture.map" "$scratch/order" "$scratch/script" "$emulator" "$models" || problem "the tool failed on $fixture"
line() { grep -nx "$1" "$scratch/order" | cut -d: -f1; }
first=$(line fixture_first) second=$(line fixture_second) main=$(line main)
[ -n "$main" ] && [ -n "$first" ] && [ -n "$second" ] || problem "what the run entered is missing"
[ "$main" -lt "$first" ] && [ "$first" -lt "$second" ] || problem "not in the order the run entered them"
[ -n "$(line fixture_variant_plain)" ] && [ -n "$(line fixture_variant_wide)" ] ||
  problem "both candidates of the ifunc must be listed"
[ -z "$(line fixture_unreached)" ] || problem "lists a function that nothing calls directly and the run never entered"
[ -z "$(line fixture_pointer)" ] || problem "lists a data object"
[ "$(wc -l <"$scratch/order")" -eq "$(sort -u "$scratch/order" | wc -l)" ] || problem "a name is listed twice"
grep -qx ' *\*startup_fixture\.c\.o(\.rodata \.rodata\.\*)' "$scratch/script" ||
  problem "the script does not put all of the program's own read-only data first: $(cat "$scratch/script")"
# .init, .fini and the ifunc stubs before .text; start-up's relro data alone
# after the rest of .data.rel.ro, before the TLS image.
grep -qx '  .iplt : { \*(.iplt) }' "$scratch/script" && grep -qx '} INSERT BEFORE .text;' "$scratch/script" ||
  problem "the script does not put the ifunc stubs before .text"
grep -qx '  .init ALIGN(0x10000) + 0x[0-9a-f]* : { KEEP(\*(SORT_NONE(.init))) }' "$scratch/script" ||
  problem "the script does not start the executable segment in its window: $(grep init "$scratch/script")"
grep -q 'EXCLUDE_FILE(.*\*libc\.a:dl-tunables\.o' "$scratch/script" && grep -qx '    . = ALIGN(0x10000);' "$scratch/script" &&
  grep -qx '} INSERT BEFORE .tdata;' "$scratch/script" || problem "the script does not set the relro data read apart"
"$tool" --check "$fixture" "$scratch/order" || problem "--check failed on the program's own order"

"$tool" "$fixture" "$fixture.map" "$scratch/again" "$scratch/script-again" "$emulator" "$models"
cmp -s "$scratch/order" "$scratch/again" && cmp -s "$scratch/script" "$scratch/script-again" ||
  problem "two runs gave different lists"
"$tool" --omit=fixture_first "$fixture" "$fixture.map" "$scratch/omitted" "$scratch/script-omitted" "$emulator" "$models"
! grep -qx fixture_first "$scratch/omitted" || problem "--omit=fixture_first left it in"
# The rules left out, as tools/bench --rules builds: what the runs entered, no
# read-only data moved.
"$tool" --callee-depth=0 --without=variants --without=rodata "$fixture" "$fixture.map" \
  "$scratch/entered" "$scratch/script-entered" "$emulator" "$models"
grep -qx main "$scratch/entered" && grep -qx fixture_first "$scratch/entered" ||
  problem "without the rules, what the run entered is missing"
! grep -qx fixture_variant_wide "$scratch/entered" || problem "--without=variants still lists the variant not entered"
! grep -q '(\.rodata' "$scratch/script-entered" || problem "--without=rodata still moves read-only data"
"$tool" --without=init --without=relro "$fixture" "$fixture.map" "$scratch/bare" "$scratch/script-bare" "$emulator" \
  "$models"
! grep -q 'iplt\|ALIGN' "$scratch/script-bare" || problem "--without=init --without=relro left their sections"
"$tool" --without=window "$fixture" "$fixture.map" "$scratch/unaligned" "$scratch/script-unaligned" "$emulator" "$models"
grep -qx '  .init : { KEEP(\*(SORT_NONE(.init))) }' "$scratch/script-unaligned" ||
  problem "--without=window still moves the executable segment: $(grep init "$scratch/script-unaligned")"
[ "$(wc -l <"$scratch/entered")" -lt "$(wc -l <"$scratch/order")" ] || problem "the rules left out nothing"
# One NAME=VALUE is a run of its own, with that environment (callees left
# out, which would list what main calls whether entered or not).
! grep -qx fixture_from_environment "$scratch/entered" || problem "lists what only another environment runs"
"$tool" --callee-depth=0 "$fixture" "$fixture.map" "$scratch/environment" "$scratch/script-environment" "$emulator" \
  "$models" FIXTURE_ENVIRONMENT=1
grep -qx fixture_from_environment "$scratch/environment" || problem "the run with NAME=VALUE is missing"
# The tool's own environment reaches no run.
FIXTURE_ENVIRONMENT=1 "$tool" --callee-depth=0 "$fixture" "$fixture.map" "$scratch/builder" "$scratch/script-builder" \
  "$emulator" "$models"
! grep -qx fixture_from_environment "$scratch/builder" || problem "a run saw the environment of the tool's caller"
# The names given --first follow those entered, before the variant that the
# run did not enter.
"$tool" --first=fixture_unreached --first=no_such_function "$fixture" "$fixture.map" "$scratch/first" \
  "$scratch/script-first" "$emulator" "$models"
at() { grep -nx "$1" "$scratch/first" | cut -d: -f1; }
[ "$(at main)" -lt "$(at fixture_unreached)" ] && [ "$(at fixture_unreached)" -lt "$(at fixture_variant_wide)" ] ||
  problem "--first=fixture_unreached is not between those entered and the variant not entered"
! grep -qx no_such_function "$scratch/first" || problem "--first listed a name the program lacks"
for option in --callee-depth=x --without=everything --omit= --time-limit=0; do
    status=0 && "$tool" "$option" "$fixture" "$fixture.map" "$scratch/bad" "$scratch/bad.ld" "$emulator" "$models" \
    2>/dev/null || status=$?
  [ "$status" -eq 2 ] || problem "$option: status $status, not 2 for a wrong command line"
done

# Without MODEL, a wrong command line.
status=0 && "$tool" "$fixture" "$fixture.map" "$scratch/bad" "$scratch/bad.ld" "$emulator" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || problem "without MODEL: status $status, not 2 for a wrong command line"

expect_failure() {  # MESSAGE TOOL-ARGUMENT...
  message=$1
  shift
  : >"$scratch/failed" && : >"$scratch/failed.ld"  # what an earlier build left
    if "$tool" "$@" 2>"$scratch/err"; then problem "no failure with $*"; fi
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
  # A map whose first line is not lld's header: its columns would be guessed.
  sed 1d "$fixture.map" >"$scratch/headless.map"
  expect_failure "$scratch/headless.map:1: not the header of lld's map" $(on "$fixture" "$scratch/headless.map")
  # readelf's symbol table under another header: its columns would be
  # guessed. The tool's copy runs a readelf that renames a column.
  sed "s|^readelf=.*|readelf='$scratch/readelf'|" "$tool" >"$scratch/tool" && chmod +x "$scratch/tool"
  printf '#!/bin/sh\n%s "$@" | sed "s/ Ndx Name$/ Index Name/"\n' "$(sed -n "s/^readelf='\(.*\)'$/\1/p" "$tool")" \
    >"$scratch/readelf" && chmod +x "$scratch/readelf"
  real_tool=$tool tool=$scratch/tool
  expect_failure "of readelf -s is not the header read" $(on "$fixture")
  tool=$real_tool
  # A stale map: the same addresses, another size of .text.
  awk '!stale && substr($0, 50) == ".text" { $0 = substr($0, 1, 34) sprintf("%8s", "fffff") substr($0, 43); stale = 1 } 1' \
    "$fixture.map" >"$scratch/stale.map"
  ! cmp -s "$fixture.map" "$scratch/stale.map" || problem "the stale map is the map"
  expect_failure "is not the link map of $fixture: it has .text at" $(on "$fixture" "$scratch/stale.map")
  expect_failure "cannot run $scratch/no-qemu (qemu-user's emulator): No such file or directory" \
    "$fixture" "$fixture.map" "$scratch/failed" "$scratch/failed.ld" "$scratch/no-qemu" "$models"
}
# SCRIPT's folder missing, the second rename fails: the first file is taken
# back.
if "$tool" "$fixture" "$fixture.map" "$scratch/renamed" "$scratch/no-folder/renamed.ld" "$emulator" "$models" \
  2>"$scratch/err"; then problem "no failure with SCRIPT in a missing folder"; fi
[ ! -e "$scratch/renamed" ] || problem "a failed rename of SCRIPT left ORDER behind"
! ls -d "$scratch"/.startup_order.* >/dev/null 2>&1 || problem "a failed rename of SCRIPT left $(ls -d "$scratch"/.startup_order.*)"
# The limits by their effect, with an emulator of the test's own: the time
# limit ends one that would sleep for ever within twice its time from its
# start, and the log's bound stops one that writes its log for ever at the
# bound. It sees no PATH (env -i), so it names its programs whole.
cat >"$scratch/sleeper" <<EOF
#!/bin/sh
: >"$scratch/sleeper-started"
exec /bin/sleep 1000
EOF
cat >"$scratch/writer" <<EOF
#!/bin/sh
while [ \$# -gt 0 ]; do if [ "\$1" = -D ]; then log=\$2; fi; shift; done
kib=0
while /usr/bin/head -c 1024 /dev/zero >>"\$log"; do kib=\$((kib + 1)); echo \$kib >"$scratch/writer-kib"; done
exit 1
EOF
chmod +x "$scratch/sleeper" "$scratch/writer"
"$tool" --time-limit=3 "$fixture" "$fixture.map" "$scratch/failed" "$scratch/failed.ld" "$scratch/sleeper" "$models" \
  2>"$scratch/err" &
limited=$!
tries=0
until [ -e "$scratch/sleeper-started" ]; do
  tries=$((tries + 1))
  [ "$tries" -lt 600 ] || problem "the sleeping emulator never started: $(cat "$scratch/err")"
  sleep 0.1
done
started=$(date +%s)
status=0 && wait "$limited" || status=$?
[ "$status" -eq 1 ] && grep -qF "did not end within its time limit of 3 s" "$scratch/err" ||
  problem "the time limit: status $status, and it said: $(cat "$scratch/err")"
[ $(($(date +%s) - started)) -lt 6 ] || problem "a time limit of 3 s ended the emulator after $(($(date +%s) - started)) s"
status=0 && "$tool" --trace-limit=1 "$fixture" "$fixture.map" "$scratch/failed" "$scratch/failed.ld" "$scratch/writer" \
  "$models" 2>"$scratch/err" || status=$?
[ "$status" -eq 1 ] && grep -qF "logged more than its trace limit of 1048576 bytes" "$scratch/err" ||
  problem "the trace limit: status $status, and it said: $(cat "$scratch/err")"
[ "$(cat "$scratch/writer-kib")" -eq 1024 ] || problem "a trace limit of 1 MiB let $(cat "$scratch/writer-kib") KiB be written"
{ cat "$scratch/order" && echo not_in_the_fixture; } >"$scratch/foreign"
if "$tool" --check "$fixture" "$scratch/foreign" 2>"$scratch/err"; then problem "--check passed a name the program lacks"; fi
grep -qF "lacks 1 of the" "$scratch/err" && grep -qF "(not_in_the_fixture)" "$scratch/err" ||
  problem "--check said: $(cat "$scratch/err")"
# Nor a data object, which the tool never lists.
{ cat "$scratch/order" && echo fixture_pointer; } >"$scratch/data"
if "$tool" --check "$fixture" "$scratch/data" 2>"$scratch/err"; then problem "--check passed a data object"; fi
grep -qF "(fixture_pointer)" "$scratch/err" || problem "--check said: $(cat "$scratch/err")"
: >"$scratch/empty"
if "$tool" --check "$fixture" "$scratch/empty" 2>"$scratch/err"; then problem "--check passed an empty order"; fi
grep -qF "lists nothing" "$scratch/err" || problem "--check said: $(cat "$scratch/err")"

# Interruptions. Each run is in a folder of its own, with a copy of the
# program that never ends, so that every process of the run names the folder.
# The processes whose command line names FOLDER, one a line: read once when
# the run is under way, and once at the end.
processes_naming() {  # FOLDER
  for process in /proc/[0-9]*; do
    if { tr '\0' ' ' <"$process/cmdline"; } 2>/dev/null | grep -qF "$1"; then echo "${process#/proc/}"; fi
  done
}
# Succeeds when every process PID is gone within 20 s of the clock (the
# kernel's parent-death signal is quick, but a loaded machine may be slow to
# reap); a zombie of a living parent counts as gone.
gone() {  # PID...
  deadline=$(($(date +%s) + 20))
  for pid in "$@"; do
    while kill -0 "$pid" 2>/dev/null && [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" != Z ]; do
      [ "$(date +%s)" -lt "$deadline" ] || return 1
      sleep 0.1
    done
  done
}
# Waits for the launched process, at most 20 s of the clock; its status, or
# 124 when it was still running and was killed.
wait_launched() {
  (sleep 20 && kill -s KILL "$launched") >/dev/null 2>&1 &
  watchdog=$!
  status=0 && wait "$launched" || status=$?
  if kill "$watchdog" 2>/dev/null; then wait "$watchdog" || true; else status=124; fi
}
# Starts the tool in FOLDER on the program that never ends, with `launch`
# (the tool's own command, or a parent that starts it), and returns once the
# emulator is writing its log, with the processes of the run in `run`.
start_run() {  # FOLDER LAUNCH...
  folder=$1
  shift
  mkdir "$folder"
  cp "$pausing" "$folder/program" && cp "$pausing.map" "$folder/program.map"
  "$@" "$tool" --time-limit=300 "$folder/program" "$folder/program.map" "$folder/order" "$folder/script" \
    "$emulator" "$models" >/dev/null 2>"$folder/err" &
  launched=$!
  tries=0
  until ls "$folder"/.startup_order.*/log >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || problem "the emulator never started: $(cat "$folder/err")"
    sleep 0.1
  done
  run=$(processes_naming "$folder")
  [ "$(echo "$run" | wc -l)" -ge 3 ] || problem "the run's processes are not the tool's, the limit's and the emulator's: $run"
}
# shellcheck disable=SC2086 # the PIDs, one a word
for signal in INT TERM HUP; do
  start_run "$scratch/$signal" env --default-signal
  kill -s "$signal" "$launched"
  wait_launched
  [ "$status" -gt 128 ] && [ "$status" -ne 137 ] && [ "$(kill -l "$status")" = "$signal" ] ||
    problem "SIG$signal: the tool ended with status $status, not of the signal (124: not within 20 s)"
  gone $run || problem "SIG$signal left processes: $(processes_naming "$scratch/$signal")"
  [ -z "$(processes_naming "$scratch/$signal")" ] || problem "SIG$signal left processes: $(processes_naming "$scratch/$signal")"
  [ "$(ls -A "$scratch/$signal")" = "$(printf 'err\nprogram\nprogram.map')" ] ||
    problem "SIG$signal left files: $(ls -A "$scratch/$signal")"
done
start_run "$scratch/KILL" env --default-signal
kill -s KILL "$launched"
wait_launched
gone $run || problem "SIGKILL left processes: $(processes_naming "$scratch/KILL")"
# Its parent gone: a shell that started it, killed.
start_run "$scratch/orphaned" sh -c '"$@" & wait' sh
kill -s KILL "$launched"
wait_launched
gone $run || problem "its parent's death left processes: $(processes_naming "$scratch/orphaned")"
[ "$(ls -A "$scratch/orphaned")" = "$(printf 'err\nprogram\nprogram.map')" ] ||
  problem "its parent's death left files: $(ls -A "$scratch/orphaned")"
echo "startup_order_test: passed"
