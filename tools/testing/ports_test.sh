#!/usr/bin/env bash
# The readers of the ports table (tools/ports.sh, for the tools and for the
# cross toolchain) on a copy of the tree's tools with tables of its own: the
# clean table reads, each malformed one is refused by the tools and by CMake
# with a message naming ports.txt and the line, and tools/test-ports on a
# release that the table does not name fails rather than passing nothing.
#   ports_test.sh SOURCE_DIR GENERATOR
set -euo pipefail
source_dir=$1 generator=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/tree
mkdir -p "$tree/tools" "$tree/cmake/toolchains" "$scratch/project"
cp "$source_dir/tools/ports.sh" "$source_dir/tools/test-ports" "$tree/tools/"
cp "$source_dir/cmake/toolchains/debian_cross.cmake" "$tree/cmake/toolchains/"
table=$tree/cmake/toolchains/ports.txt
printf 'cmake_minimum_required(VERSION 3.25)\nproject(ports_test LANGUAGES NONE)\n' >"$scratch/project/CMakeLists.txt"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

header='# arch triplet compiler emulator releases tested'
arm64='arm64 aarch64-linux-gnu aarch64-linux-gnu qemu-aarch64 bookworm,trixie test'
s390x='s390x s390x-linux-gnu s390x-linux-gnu qemu-s390x bookworm bookworm'

# The clean table: the row, its fields one a line.
printf '%s\n' "$header" "$arm64" "$s390x" >"$table"
row=$(bash "$tree/tools/ports.sh" row s390x) || fail "the clean table is refused"
[[ $row == $'s390x\ns390x-linux-gnu\ns390x-linux-gnu\nqemu-s390x\nbookworm\nbookworm' ]] ||
  fail "the clean table's s390x row reads as: $row"

# Each malformed table, and the line and the words of its error.
cases=(
  "a missing column|2|5 fields|arm64 aarch64-linux-gnu aarch64-linux-gnu qemu-aarch64 test"
  "a column too many|3|7 fields|$arm64|$s390x extra"
  "a port named twice|3|port arm64 again, first named on line 2|$arm64|$arm64"
  "an unknown tested value|3|tested in usr|$arm64|s390x s390x-linux-gnu s390x-linux-gnu qemu-s390x bookworm usr"
  "an unknown release|2|no Debian release bookwrm|arm64 aarch64-linux-gnu aarch64-linux-gnu qemu-aarch64 bookwrm test"
  "a root release it is not built on|3|not among its releases|$arm64|s390x s390x-linux-gnu s390x-linux-gnu qemu-s390x trixie bookworm"
  "CRLF line ends|2|carriage return|$arm64"$'\r'"|$s390x"$'\r'
)
for case in "${cases[@]}"; do
  IFS='|' read -r -a fields <<<"$case"
  what=${fields[0]} line=${fields[1]} words=${fields[2]}
  printf '%s\n' "$header" "${fields[@]:3}" >"$table"
  expected="ports.txt:$line: "
  # tools/ports.sh run, as the toolchain runs it.
  if error=$(bash "$tree/tools/ports.sh" row s390x 2>&1); then
    fail "$what: tools/ports.sh row reads the table"
  elif [[ $error != *"$expected"*"$words"* ]]; then
    fail "$what: tools/ports.sh says: $error"
  fi
  # Sourced, as the tools source it: the script ends there.
  if error=$(bash -c 'source "$1"; echo read' sh "$tree/tools/ports.sh" 2>&1) || [[ $error == *read ]]; then
    fail "$what: a script that sources tools/ports.sh goes on"
  elif [[ $error != *"$expected"*"$words"* ]]; then
    fail "$what: sourcing tools/ports.sh says: $error"
  fi
  # The cross toolchain, before it looks for a compiler.
  rm -rf "$scratch/build"
  if error=$(timeout 120 cmake -G "$generator" -S "$scratch/project" -B "$scratch/build" \
    -DCMAKE_TOOLCHAIN_FILE="$tree/cmake/toolchains/debian_cross.cmake" -DTARNOVA_PORT=arm64 2>&1); then
    fail "$what: CMake configures with the table"
  elif [[ $error != *"$expected"*"$words"* ]]; then
    fail "$what: CMake says: $error"
  fi
done

# tools/test-ports with no port named, where this machine's release is none
# of the table's: an error naming the table, never an empty pass.
this_release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
other=bookworm
[[ $this_release != bookworm ]] || other=trixie
printf '%s\n' "$header" "${arm64//bookworm,trixie/$other}" >"$table"
if output=$(timeout 120 "$tree/tools/test-ports" 2>&1); then
  fail "tools/test-ports passes on a release the table does not name: $output"
elif [[ $output != *"ports.txt names no port"* || $output == *"ports passed"* ]]; then
  fail "tools/test-ports says: $output"
fi

[[ $failures -eq 0 ]] || { echo "$failures of the ports table's checks failed" >&2; exit 1; }
echo "the ports table's readers refuse each malformed table (${#cases[@]} cases)"
