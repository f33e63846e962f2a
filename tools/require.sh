# Sourced by the scripts in tools/: `require PROGRAM...` ends the calling script
# with a message naming each program that is not on PATH.
require() {
  local program missing=()
  for program in "$@"; do command -v "$program" >/dev/null || missing+=("$program"); done
  if [[ ${#missing[@]} -gt 0 ]]; then
    echo "$(basename "$0"): needs ${missing[*]}, which is not installed (tools/setup installs it: tools/packages/)" >&2
    exit 1
  fi
}
