#!/usr/bin/env bash
# tools/check-docs on a copy of the tree: the copy passes; each form of
# citing planted in it passes when right, and fails when wrong with a message
# that names the file, the line and the name.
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

# Each case: its form, the file, the line of the message counted from the
# first planted line, what is planted (printf %b; appended to a doc, or made a
# new one, put after the first line of a tool), and what the check must say
# after FILE:LINE. With no message, the check must pass.
cases=$(cat <<'EOF'
a workflow preset|README.md|0|Build it with `cmake --workflow --preset no-such-preset`.|cites workflow preset no-such-preset, which CMakePresets.json does not define
a preset in a code block|README.md|1|```sh\ncmake --build --preset no-such-preset\n```|cites build preset no-such-preset, which
a span across a line break|README.md|0|The `cmake --workflow\n--preset no-such-preset` line.|cites workflow preset no-such-preset, which
a preset by name|docs/packaging.md|0|Build it with the `no-such-preset` preset.|cites preset no-such-preset, which CMakePresets.json does not define
a run of presets|docs/packaging.md|0|The `dev`, `no-such-preset` and `debug` presets.|cites preset no-such-preset, which
a ctest name|CONTRIBUTING.md|0|Run `lint.no_such_test` first.|cites test lint.no_such_test, which no add_test defines
a ctest regex|docs/testing.md|0|Run `ctest --preset dev -R no_such_test`.|cites tests no_such_test, which matches no test
a GoogleTest name|docs/testing.md|0|See `NoSuchSuite.NoSuchTest`.|cites test NoSuchSuite.NoSuchTest, which no TEST, TEST_F or TEST_P defines
a GoogleTest suite|docs/testing.md|0|See `NoSuchSuite.`.|cites test suite NoSuchSuite, which no test has
a path in a span|docs/design.md|0|Run `tools/no-such-tool` first.|cites tools/no-such-tool, which does not exist
a path in prose|docs/design.md|0|It sits in tarnova/no_such_folder/, in prose.|cites tarnova/no_such_folder/, which does not exist
a path with a placeholder|docs/design.md|0|The lists are in `tools/no-such-folder/<name>`.|cites tools/no-such-folder/<name>, which does not exist
a bare source name|docs/design.md|0|It is `no_such_source.cc`.|cites no_such_source.cc, which no file of the tree is called
a link|docs/design.md|0|See [here](no-such-file.md).|links to no-such-file.md, which does not exist
a link to a heading|docs/design.md|0|See [there](../CONTRIBUTING.md#no-such-heading).|links to ../CONTRIBUTING.md#no-such-heading, which is not a heading of CONTRIBUTING.md
an option of a tool|docs/design.md|0|Run `tools/lint --no-such-option`.|cites tools/lint --no-such-option, which tools/lint does not handle
an option of a usage line|tools/lint|0|#   tools/lint --no-such-option|usage line has --no-such-option, which tools/lint does not handle
a case of a usage line|tools/lint|0|#   tools/lint no-such-case|usage line has no-such-case, which tools/lint has no case for
the tool of a usage line|tools/lint|0|#   tools/no-such-tool [--save]|usage line names tools/no-such-tool, which does not exist
a path and its line|docs/design.md|0|See `cmake/link_map.cmake:40` and cmake/link_map.cmake:40-52.|
a path and its line|docs/design.md|0|See `cmake/no_such_file.cmake:40`.|cites cmake/no_such_file.cmake, which does not exist
a bare source name and its line|docs/design.md|0|It is `no_such_source.cc:12`.|cites no_such_source.cc, which no file of the tree is called
a possessive|docs/design.md|0|As docs/design.md's rule, docs/design.md’s words and `cmake/toolchains/ports.txt`'s rows.|
a possessive|docs/design.md|0|The `ports.txt`'s rows and design.md's rule.|
a possessive|docs/design.md|0|As docs/no-such-file.md's rule.|cites docs/no-such-file.md, which does not exist
a brace list|docs/design.md|0|Run `tools/{run,test}`; see docs/{design,testing}.md.|
a brace list|docs/design.md|0|Run `tools/{run,no-such-tool}`.|cites tools/no-such-tool, which does not exist
a file that a build writes|docs/design.md|0|It writes `startup_order.log`, `valgrind.log` and `report.txt`.|
a comment in a code block|docs/design.md|0|```sh\n#!/bin/sh\n# usage: no_such_script.sh\nrun # no_such_source.cc\n```|
a link with a title|docs/design.md|0|See [it](../CONTRIBUTING.md "how to take part").|
a link with a title|docs/design.md|0|See [here](no-such-file.md "a title").|links to no-such-file.md, which does not exist
a link with a title to a heading|docs/design.md|0|See [there](../CONTRIBUTING.md#no-such-heading "a title").|links to ../CONTRIBUTING.md#no-such-heading, which is not a heading of CONTRIBUTING.md
an HTML link|docs/design.md|0|See <a href="../CONTRIBUTING.md">it</a>.|
an HTML link|docs/design.md|0|See <a href="no-such-file.md">here</a>.|links to no-such-file.md, which does not exist
a link with a title in single quotes|docs/design.md|0|See [here](no-such-file.md 'a title').|links to no-such-file.md, which does not exist
an HTML link in single quotes|docs/design.md|0|See <a href='no-such-file.md'>here</a>.|links to no-such-file.md, which does not exist
an HTML link to a heading|docs/design.md|0|See <a href="#no-such-heading">there</a>.|links to #no-such-heading, which is not a heading of docs/design.md
a link of a record|docs/measurements/planted.md|0|See [the design](../design.md).|
a link of a record|docs/measurements/planted.md|1|# A record\nSee [here](no-such-file.md).|links to no-such-file.md, which does not exist
a link of a record to a heading|docs/measurements/planted.md|0|See [there](../../README.md#no-such-heading).|links to ../../README.md#no-such-heading, which is not a heading of README.md
a path in a record's output|docs/measurements/planted.txt|0|tools/no-such-tool 1000 100, 2026-12-18|cites tools/no-such-tool, which does not exist
EOF
)
if [[ -n $no_workflow ]]; then
  cases+=$'\n'"a configure preset as a workflow|docs/testing.md|0|Run \`cmake --workflow --preset $no_workflow\`.|cites workflow preset $no_workflow, which"
fi

while IFS='|' read -r form file offset text message; do
  rm -rf "$scratch/tree" && cp -a "$clean" "$scratch/tree"
  if [[ $file == tools/* ]]; then
    first=2
    { head -1 "$clean/$file"; printf '%b\n' "$text"; tail -n +2 "$clean/$file"; } >"$scratch/tree/$file"
  else
    first=1
    if [[ -e $clean/$file ]]; then first=$(($(wc -l <"$clean/$file") + 1)); fi
    printf '%b\n' "$text" >>"$scratch/tree/$file"
  fi
  if "$check" "$scratch/tree" >"$scratch/out" 2>&1; then
    [[ -z $message ]] && continue
    echo "$form: passes with $file: $text"
    exit 1
  fi
  if [[ -z $message ]]; then echo "$form: fails with $file: $text"; cat "$scratch/out"; exit 1; fi
  expected="$file:$((first + offset)): $message"
  grep -qF -- "$expected" "$scratch/out" ||
    { echo "$form: with $file: $text"; echo "the check does not say: $expected"; cat "$scratch/out"; exit 1; }
done <<<"$cases"
echo "check-docs: the copy of the tree passes, each planted form passes or fails as it should"
