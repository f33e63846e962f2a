#!/usr/bin/env bash
# Builds the Debian package of a release build with CPack and checks its control
# fields, its contents and the program it carries.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >/dev/null
arch=$(dpkg --print-architecture)
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
deb=$scratch/tarnova-core_0.1.0_$arch.deb
[[ -f $deb ]] || { echo "no package at $deb:"; ls "$scratch"; exit 1; }

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == tarnova-core ]]
[[ $(field Version) == 0.1.0 ]]
[[ $(field Architecture) == "$arch" ]]
[[ -z $(field Depends) ]] || { echo "unexpected dependencies: $(field Depends)"; exit 1; }
[[ -n $(field Maintainer) && -n $(field Description) ]]

dpkg-deb --contents "$deb" | awk '{print $6}' > "$scratch/contents"
for file in ./usr/bin/tarnova_core ./usr/share/man/man1/tarnova_core.1.gz ./usr/$libdir/libtarnova.a \
  ./usr/include/tarnova/types/agent.h ./usr/$libdir/cmake/Tarnova/TarnovaConfig.cmake; do
  grep -qx "$file" "$scratch/contents" || { echo "not in the package: $file"; exit 1; }
done

dpkg-deb --extract "$deb" "$scratch/root"
"$scratch/root/usr/bin/tarnova_core" | grep -qx 'Integrations: 10 connected'
echo "package ok: $(basename "$deb")"
