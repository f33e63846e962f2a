#!/usr/bin/env bash
# A link that writes its map (cmake/link_map.cmake), in a small project built
# with Ninja: a link that succeeds leaves the whole map and no partial one; a
# link that fails, and one interrupted as a user or a build service would
# (SIGINT, SIGTERM to Ninja), leave no partial map once the link's processes
# have ended, and they end. A
# launcher between the map's and the linker holds the link where the case
# says: after the linker has written the map, it passes the status on, fails,
# or waits to be interrupted.
#   link_map_test.sh SOURCE_DIR   (CXX: the compiler, else c++)
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "link_map_test: $*" >&2; exit 1; }
command -v ninja >/dev/null || { echo "skipped: the test needs ninja (package ninja-build)"; exit 77; }

fixture=$scratch/fixture
mkdir "$fixture"
echo 'int main() { return 0; }' >"$fixture/main.cc"
cat >"$fixture/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(link_map_fixture CXX)
include($source_dir/cmake/link_map.cmake)
add_executable(program main.cc)
set_property(TARGET program PROPERTY CXX_LINKER_LAUNCHER \${CMAKE_CURRENT_SOURCE_DIR}/hold.sh)
tarnova_link_map(program map)
CMAKE
cat >"$fixture/hold.sh" <<'HOLD'
#!/bin/sh
"$@" || exit
case $TEST_LINK in
  fail) exit 1 ;;
  hold) echo "$$ $PPID" >"$TEST_HELD"; exec sleep 300 ;;
esac
HOLD
chmod +x "$fixture/hold.sh"

# Builds the fixture in a fresh folder for CASE (pass, fail, or SIGINT and
# SIGTERM: the signal sent to Ninja once the link is held); prints Ninja's status.
build() {  # CASE
  local build=$scratch/$1 held=$scratch/$1.held mode=pass status=0
  cmake -S "$fixture" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="${CXX:-c++}" >/dev/null ||
    fail "$1: configuring the fixture failed"
  case $1 in
    pass | fail) mode=$1 ;;
    *) mode=hold ;;
  esac
  TEST_LINK=$mode TEST_HELD=$held ninja -C "$build" >"$build.log" 2>&1 &
  local ninja=$!
  if [[ $mode == hold ]]; then
    local tries=0
    until [[ -s $held ]]; do
      ((++tries < 1200)) || { kill -KILL "$ninja"; fail "$1: the link never started in 120 s: $(<"$build.log")"; }
      sleep 0.1
    done
    kill -s "$1" "$ninja"
  fi
  wait "$ninja" || status=$?
  # Ninja waits for its shell alone: the launcher (the held linker's parent)
  # may still be ending it and cleaning up.
  if [[ -s $held ]]; then
    local pid tries=0
    for pid in $(<"$held"); do
      while kill -0 "$pid" 2>/dev/null; do
        ((++tries < 600)) || fail "$1: the held linker or its launcher still runs 60 s after Ninja ended"
        sleep 0.1
      done
    done
  fi
  echo "$status"
}

for case in pass fail SIGINT SIGTERM; do
  status=$(build "$case")
  map=$scratch/$case/program.map
  [[ ! -e $map.partial ]] || fail "$case: $map.partial left behind"
  if [[ $case == pass ]]; then
    [[ $status == 0 ]] || fail "pass: Ninja's status $status: $(<"$scratch/pass.log")"
    [[ -s $map ]] || fail "pass: no map $map"
  else
    [[ $status != 0 ]] || fail "$case: Ninja succeeded"
    [[ ! -e $map ]] || fail "$case: a map $map from a link that did not end"
  fi
done
echo "link_map_test: passed"
