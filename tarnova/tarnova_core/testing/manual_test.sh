#!/bin/sh
# The manual page renders without a warning on a UTF-8 terminal and on an ASCII
# one, where the report's check mark is spelled out instead of becoming "?".
#   manual_test.sh MANUAL_PAGE
set -eu
page=$1
command -v groff >/dev/null || { echo "skipped: the test needs groff"; exit 77; }
for device in utf8 ascii latin1; do
  case $device in
    utf8) mark=$(printf '\342\234\205') ;;
    *) mark='<U+2705>' ;;
  esac
  warnings=$(groff -man -T"$device" -ww "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "groff -T$device warns: $warnings"; exit 1; }
  groff -man -T"$device" "$page" | grep -F "P0 Modules $mark" >/dev/null ||
    { echo "groff -T$device: no \"P0 Modules $mark\""; exit 1; }
done
