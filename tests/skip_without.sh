# Sourced by the test scripts: `skip_without PROGRAM...` ends the calling test
# as skipped (status 77, which its registration declares SKIP_RETURN_CODE),
# naming each program that is not on PATH. Every program a test calls is in
# tools/packages/test or a tested port's packages, which tools/setup test
# installs.
skip_without() {
  local program missing=()
  for program in "$@"; do command -v "$program" >/dev/null || missing+=("$program"); done
  if [[ ${#missing[@]} -gt 0 ]]; then
    echo "skipped: $(basename "$0") needs ${missing[*]}, not installed here (tools/setup test installs it)"
    exit 77
  fi
}
