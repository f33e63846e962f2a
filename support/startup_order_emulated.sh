#!/bin/sh
# startup_order for a cross-built program: runs it once under its user-mode
# emulator (qemu), which logs every translated block as it executes it, named
# by the function it belongs to, and writes those functions in the order the
# run first enters them, one name a line.
#   startup_order_emulated.sh "EMULATOR [OPTIONS]" PROGRAM OUTPUT
set -eu
[ $# -eq 3 ] || { echo "usage: startup_order_emulated.sh \"EMULATOR [OPTIONS]\" PROGRAM OUTPUT" >&2; exit 2; }
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
# shellcheck disable=SC2086 # the emulator's words split on purpose
env -i $1 -d exec,nochain -D "$trace" "$2" >/dev/null
awk '$1 == "Trace" && $NF !~ /^\[/ && !seen[$NF]++ {print $NF}' "$trace" >"$3"
[ -s "$3" ] || { echo "startup_order_emulated.sh: the trace of $2 names no function" >&2; exit 1; }
