#!/usr/bin/env bash
# tools/check-docs on a copy of the tree: the copy passes, and each wrong
# name planted in it fails with a message that names the file, the line and
# the name.
#   check_docs_test.sh CHECK SOURCE_DIR
set -euo pipefail
check=$1
source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The copy: the files git has or would have (the check's own view of a
# clone), without .git, so that the check also lists the files itself.
clean=$scratch/clean
mkdir "$clean"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard) |
    while IFS= read -r -d '' file; do [[ -e $source/$file ]] && printf '%s\0' "$file"; done |
    tar -C "$source" --null -T - -cf - | tar -C "$clean" -xf -
else
  # Without git, every file but the build folders (those holding a
  # CMakeCache.txt, wherever they are: a packager's obj-ARCH too), whose
  # files a build or a test may be writing meanwhile.
  tar -C "$source" --exclude=./build --exclude-tag-all=CMakeCache.txt -cf - . | tar -C "$clean" -xf -
fi
"$check" "$clean" >"$scratch/out" 2>&1 || { echo "the clean copy fails:"; cat "$scratch/out"; exit 1; }

# A configure preset that has no workflow preset, if the tree has one: it
# must not pass where a workflow is asked for.
presets() { (cd "$clean" && cmake --list-presets="$1" | sed -n 's/^ *"\([^"]*\)".*/\1/p' | sort); }
no_workflow=$(comm -23 <(presets configure) <(presets workflow) | head -1)

# Each fault: the file, the line of the message counted from the first
# planted line, what is planted (printf %b; appended to a doc, put after
# the first line of a tool), and what the check must say after FILE:LINE.
faults=$(cat <<'EOF'
README.md|0|Build it with `cmake --workflow --preset no-such-preset`.|cites workflow preset no-such-preset, which CMakePresets.json does not define
README.md|1|```sh\ncmake --build --preset no-such-preset\n```|cites build preset no-such-preset, which
README.md|0|The `cmake --workflow\n--preset no-such-preset` line.|cites workflow preset no-such-preset, which
docs/packaging.md|0|Build it with the `no-such-preset` preset.|cites preset no-such-preset, which CMakePresets.json does not define
docs/packaging.md|0|The `dev`, `no-such-preset` and `debug` presets.|cites preset no-such-preset, which
CONTRIBUTING.md|0|Run `lint.no_such_test` first.|cites test lint.no_such_test, which no add_test defines
docs/testing.md|0|Run `ctest --preset dev -R no_such_test`.|cites tests no_such_test, which matches no test
docs/testing.md|0|See `NoSuchSuite.NoSuchTest`.|cites test NoSuchSuite.NoSuchTest, which no TEST, TEST_F or TEST_P defines
docs/testing.md|0|See `NoSuchSuite.`.|cites test suite NoSuchSuite, which no test has
docs/design.md|0|Run `tools/no-such-tool` first.|cites tools/no-such-tool, which does not exist
docs/design.md|0|It sits in tarnova/no_such_folder/, in prose.|cites tarnova/no_such_folder/, which does not exist
docs/design.md|0|The lists are in `tools/no-such-folder/<name>`.|cites tools/no-such-folder/<name>, which does not exist
docs/design.md|0|It is `no_such_source.cc`.|cites no_such_source.cc, which no file of the tree is called
docs/design.md|0|See [here](no-such-file.md).|links to no-such-file.md, which does not exist
docs/design.md|0|See [there](../CONTRIBUTING.md#no-such-heading).|links to ../CONTRIBUTING.md#no-such-heading, which is not a heading of CONTRIBUTING.md
docs/design.md|0|Run `tools/lint --no-such-option`.|cites tools/lint --no-such-option, which tools/lint does not handle
tools/lint|0|#   tools/lint --no-such-option|usage line has --no-such-option, which tools/lint does not handle
tools/lint|0|#   tools/lint no-such-case|usage line has no-such-case, which tools/lint has no case for
tools/lint|0|#   tools/no-such-tool [--save]|usage line names tools/no-such-tool, which does not exist
EOF
)
if [[ -n $no_workflow ]]; then
  faults+=$'\n'"docs/testing.md|0|Run \`cmake --workflow --preset $no_workflow\`.|cites workflow preset $no_workflow, which"
fi

while IFS='|' read -r file offset text message; do
  rm -rf "$scratch/tree" && cp -a "$clean" "$scratch/tree"
  if [[ $file == tools/* ]]; then
    first=2
    { head -1 "$clean/$file"; printf '%b\n' "$text"; tail -n +2 "$clean/$file"; } >"$scratch/tree/$file"
  else
    first=$(($(wc -l <"$clean/$file") + 1))
    printf '%b\n' "$text" >>"$scratch/tree/$file"
  fi
  if "$check" "$scratch/tree" >"$scratch/out" 2>&1; then
    echo "passes with $file: $text"
    exit 1
  fi
  expected="$file:$((first + offset)): $message"
  grep -qF -- "$expected" "$scratch/out" ||
    { echo "with $file: $text"; echo "the check does not say: $expected"; cat "$scratch/out"; exit 1; }
done <<<"$faults"
echo "check-docs: the copy of the tree passes, each planted name fails"
