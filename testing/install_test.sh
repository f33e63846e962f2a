#!/usr/bin/env bash
# Installs a build into a scratch prefix, checks what landed there, then builds
# and runs a separate CMake project against the installed package.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/tarnova_core share/man/man1/tarnova_core.1.gz lib/libtarnova.a include/tarnova/types/agent.h \
  include/tarnova/core/shell/deterministic_shell.h lib/cmake/Tarnova/TarnovaConfig.cmake; do
  [[ -f $prefix/$file ]] || { echo "not installed: $file"; exit 1; }
done
"$prefix/bin/tarnova_core" | grep -qx 'Agent Registry: 19 entities'
zcat "$prefix/share/man/man1/tarnova_core.1.gz" | grep -q '^\.SH EXIT STATUS'

cmake -S "$source/testing/consumer" -B "$scratch/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/consumer" >/dev/null
got=$("$scratch/consumer/tarnova_consumer")
want="17 19 4 10 haldenroe@tarnova.dev MA SSV"
[[ $got == "$want" ]] || { echo "consumer printed '$got', expected '$want'"; exit 1; }
echo "installed package works: $got"
