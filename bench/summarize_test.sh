#!/usr/bin/env bash
# The decision of tools/bench --check, which the summarizer makes: on fixed
# launcher lines ("ROUND PROGRAM_INDEX RSS_KB"), the medians of each program
# compared with the first's against the target, a quotient at the target
# passing, and input that is not the launcher's refused rather than judged.
#   summarize_test.sh SUMMARIZE
set -euo pipefail
summarize=$1
failures=0

# ROUNDS: "FLOOR,RELEASE" per round, space-separated.
lines() {  # ROUNDS...
  local round=0 pair
  for pair in "$@"; do
    echo "$round 0 ${pair%,*}"
    echo "$round 1 ${pair#*,}"
    round=$((round + 1))
  done
}
# NAME | STATUS | OUTPUT EXPECTED (a part) | TARGET | INPUT
cases=(
  "within|0|release 340 KiB, floor 700 KiB: 0.486 of it, within its target of at most 0.50|0.50|$(lines 700,340 700,340 700,340)"
  "a quotient at the target passes|0|release 350 KiB, floor 700 KiB: 0.500 of it, within|0.50|$(lines 700,350 700,350 700,350)"
  "at Debian 13's target|0|release 441 KiB, floor 700 KiB: 0.630 of it, within|0.63|$(lines 700,441 700,441 700,441)"
  "a page above|1|release 354 KiB, floor 700 KiB: 0.506 of it, above its target of at most 0.50|0.50|$(lines 700,354 700,354 700,354)"
  "medians, not means or maxima|0|release 340 KiB, floor 700 KiB|0.50|$(lines 700,340 704,900 696,340 700,336 700,1200)"
  "the quotient of the medians, not the median of quotients|0|release 350 KiB, floor 700 KiB: 0.500|0.50|$(lines 600,350 700,360 800,300)"
  "a program without a round|2||0.50|$(lines 700,340 700,340; echo "2 0 700")"
  "a line that is not the launcher's|2||0.50|$(lines 700,340; echo "launcher: a traced program failed")"
  "no rounds|2||0.50|"
  "a target that is no number|2||half|$(lines 700,340)"
  "a target of 0|2||0|$(lines 700,340)"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name status expected target input <<<"$entry"
  input=${entry#*|*|*|*|}
  got=0
  output=$(printf '%s\n' "$input" | "$summarize" --at-exit --at-most="$target" floor release 2>&1) || got=$?
  if [[ $got != "$status" ]]; then
    echo "FAIL: $name: exit status $got, not $status: $output" >&2
    failures=$((failures + 1))
  elif [[ $output != *"$expected"* ]]; then
    echo "FAIL: $name: printed \"$output\", without \"$expected\"" >&2
    failures=$((failures + 1))
  fi
done
((failures == 0)) || exit 1
echo "all ${#cases[@]} cases pass"
