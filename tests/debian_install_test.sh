#!/usr/bin/env bash
# What debhelper makes of a build's install, for a build whose own packages
# its suite does not build (a port's; tests/debian_build_test.sh builds them
# natively and for arm64): the install under /usr in debian/tmp, as
# dh_auto_install leaves it, split by packaging/debian's install lists with
# dh_install, which fails on a list entry that matches nothing, and
# dh_missing, which fails on an installed file that no list takes.
#   debian_install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
source "$source/tests/skip_without.sh"
skip_without dh_install dh_missing
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cp -R "$source/packaging/debian" "$scratch/debian"
DESTDIR=$scratch/debian/tmp cmake --install "$build" --prefix /usr >/dev/null
cd "$scratch"
dh_install
dh_missing --fail-missing
for file in debian/tarnova-core/usr/bin/tarnova_core debian/libtarnova-dev/usr/include/tarnova/types/agent.h; do
  [[ -f $file ]] || { echo "dh_install did not put $file in place"; exit 1; }
done
echo "debhelper splits the install into tarnova-core and libtarnova-dev, leaving nothing out"
