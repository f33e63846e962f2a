# Sourced by the tests of the installed and embedded library, after `source`
# (the source tree) is set: `consumer_output` is what tests/consumer/main.cc
# prints, the four registry counts of the expected report
# (tarnova/tarnova_core/testing/expected_report.txt, "17 19 4 10") followed by
# three fields of the records and the year of a clock reading past 2038.
report_counts=$(sed -n 's/^[^:]*: \([0-9][0-9]*\) .*/\1/p' "$source/tarnova/tarnova_core/testing/expected_report.txt" |
  paste -sd' ')
[[ $(wc -w <<<"$report_counts") -eq 4 ]] || { echo "expected_report.txt: not four counts: $report_counts"; exit 1; }
# shellcheck disable=SC2034  # read by the scripts that source this one
consumer_output="$report_counts haldenroe@tarnova.dev MA SSV 2038"
