#!/usr/bin/env bash
# tools/apt_sources.sh against apt's own reading of sources written here: each
# case is a sources.list and a sources.list.d file (deb822), the suite asked
# for and the mirror that must come back (empty: none). apt reads them through
# APT_CONFIG, so the machine's own sources play no part.
#   apt_sources_test.sh HELPER
set -euo pipefail
helper=$1
command -v apt-get >/dev/null || { echo "SKIP: apt-get is not installed"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source "$helper"

# NAME|sources.list (printf %b)|parts/test.sources (printf %b)|SUITE|expected mirror
cases=$(cat <<'EOF_CASES'
one-line|deb http://one.example/debian bookworm main\n||bookworm|http://one.example/debian
one-line with options|deb [arch=amd64 signed-by=/k.gpg] http://opts.example/debian bookworm main\n||bookworm|http://opts.example/debian
trailing slash dropped|deb http://slash.example/debian/ bookworm main\n||bookworm|http://slash.example/debian
second suite of a line|deb http://one.example/debian bookworm main\ndeb http://sec.example/debian-security bookworm-security main\n||bookworm-security|http://sec.example/debian-security
suite named exactly||Types: deb\nURIs: http://sec.example/debian-security\nSuites: bookworm-security\nComponents: main\n\nTypes: deb\nURIs: http://main.example/debian\nSuites: bookworm\nComponents: main\n|bookworm|http://main.example/debian
deb822 Suites before URIs||Suites: trixie trixie-updates\nTypes: deb\nComponents: main\nURIs: http://late.example/debian\n|trixie-updates|http://late.example/debian
deb822 disabled first entry||Types: deb\nURIs: http://off.example/debian\nSuites: bookworm\nComponents: main\nEnabled: no\n\nTypes: deb\nURIs: http://on.example/debian\nSuites: bookworm\nComponents: main\n|bookworm|http://on.example/debian
deb822 several URIs||Types: deb\nURIs: http://first.example/debian http://second.example/debian\nSuites: bookworm\nComponents: main\n|bookworm|http://first.example/debian
commented-out line first|# deb http://old.example/debian bookworm main\ndeb http://new.example/debian bookworm main\n||bookworm|http://new.example/debian
deb-src first|deb-src http://src.example/debian bookworm main\ndeb http://bin.example/debian bookworm main\n||bookworm|http://bin.example/debian
deb-src only|deb-src http://src.example/debian bookworm main\n||bookworm|
cdrom first|deb cdrom:[Debian GNU/Linux 12 _Bookworm_]/ bookworm main\ndeb http://net.example/debian bookworm main\n||bookworm|http://net.example/debian
https and file mirrors|deb https://tls.example/debian trixie main\ndeb file:/srv/mirror/debian bookworm main\n||bookworm|file:/srv/mirror/debian
both files, sources.list first|deb http://list.example/debian bookworm main\n|Types: deb\nURIs: http://parts.example/debian\nSuites: bookworm\nComponents: main\n|bookworm|http://list.example/debian
no such suite|deb http://one.example/debian bookworm main\n||trixie|
no sources at all|||bookworm|
EOF_CASES
)

failures=0
while IFS='|' read -r name list part suite expected; do
  dir=$scratch/case
  rm -rf "$dir"
  mkdir -p "$dir/parts" "$dir/lists/partial"
  printf '%b' "$list" >"$dir/sources.list"
  [[ -z $part ]] || printf '%b' "$part" >"$dir/parts/test.sources"
  printf 'Dir::Etc::sourcelist "%s";\nDir::Etc::sourceparts "%s";\nDir::State::Lists "%s";\n' \
    "$dir/sources.list" "$dir/parts" "$dir/lists" >"$dir/apt.conf"
  if ! got=$(APT_CONFIG=$dir/apt.conf apt_mirror_of "$suite" 2>"$dir/err"); then
    echo "FAIL $name: apt_mirror_of $suite failed: $(cat "$dir/err")"
    failures=$((failures + 1))
  elif [[ $got != "$expected" ]]; then
    echo "FAIL $name: apt_mirror_of $suite gave '$got', expected '$expected'"
    failures=$((failures + 1))
  fi
done <<<"$cases"
[[ $failures -eq 0 ]] || { echo "$failures of $(wc -l <<<"$cases") cases failed"; exit 1; }
echo "all $(wc -l <<<"$cases") cases passed"
