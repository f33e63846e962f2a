#!/usr/bin/env bash
# tools/check-docs on a tiny tree: each form of citing passes when right and
# fails when wrong, with a message that names the file, the line and the name.
#   check_docs_test.sh CHECK
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/tools" "$tree/docs/measurements" "$tree/build"
printf '{"configurePresets": [\n  {"name": "dev"},\n  {"name": "release-arm64"}\n]}\n' >"$tree/CMakePresets.json"
touch "$tree/tools/run" "$tree/docs/measurements/bench-bookworm.txt" "$tree/build/CMakeCache.txt" "$tree/build/made"
printf '# Contributing\n\n## The short loop\n' >"$tree/CONTRIBUTING.md"

# Each case: the doc, what is planted in it, and what the check must say
# after FILE:LINE (nothing: it must pass).
while IFS='|' read -r doc text want; do
  printf '# A doc\n%s\n' "$text" >"$tree/$doc"
  status=0
  out=$("$check" "$tree" 2>&1) || status=$?
  if [[ -z $want ]]; then
    [[ $status -eq 0 ]] || { echo "'$text' in $doc fails:"; echo "$out"; exit 1; }
  elif [[ $status -eq 0 || $out != "$doc:2: $want" ]]; then
    echo "'$text' in $doc: status $status, said '$out', not '$doc:2: $want'"; exit 1
  fi
  rm "$tree/$doc"
done <<'EOF'
README.md|Run `tools/run`, tools/run. and tools/run:12, from tools/.|
README.md|Run `tools/walk` first.|cites tools/walk, which does not exist
README.md|The figures: docs/measurements/bench-<release>.txt, tools/*.|
docs/a.md|The figures: `docs/measurements/cpu-<release>.txt`.|cites docs/measurements/cpu-<release>.txt, which does not exist
docs/a.md|A port: `cmake --workflow --preset release-ARCH`.|
docs/a.md|Built in `build/made`, which the build writes.|
README.md|Build with `cmake --preset dev`.|
README.md|Build with `cmake --workflow --preset=devel`.|cites preset devel, which CMakePresets.json does not define
docs/a.md|See [the loop](../CONTRIBUTING.md#the-short-loop) and [this](https://example.org/x).|
docs/a.md|See [the rules](../CONTRIBUTING.md).|
docs/a.md|See [the rules](rules.md).|links to rules.md, which does not exist
docs/measurements/b.md|See [the loop](../../CONTRIBUTING.md#the-long-loop).|links to ../../CONTRIBUTING.md#the-long-loop, which is not a heading
EOF
echo "every case as expected"
