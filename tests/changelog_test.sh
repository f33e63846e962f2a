#!/bin/sh
# The Debian changelog's top entry is the project's version (project(VERSION)
# in CMakeLists.txt): a new version needs its changelog entry.
#   changelog_test.sh CHANGELOG VERSION
set -eu
changelog=$1
version=$2
top=$(sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$changelog")
[ "$top" = "$version" ] ||
  { echo "$changelog: the top entry is version '$top', but project(VERSION) is $version: add an entry"; exit 1; }
