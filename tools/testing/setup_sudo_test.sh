#!/usr/bin/env bash
# tools/setup as a user who is not root, with every package missing: with sudo
# that may be used it installs through sudo; with sudo that may not be used
# (it would ask for a password) or without sudo it prints the apt-get line and
# fails, the same both ways, and never lets sudo prompt. Runs setup with a PATH
# of its own: the tools it needs, and fakes of id, dpkg-query, apt-get and sudo.
#   setup_sudo_test.sh SETUP
set -euo pipefail
setup=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "setup_sudo_test: $*" >&2; exit 1; }

bin=$scratch/bin
mkdir "$bin"
for tool in bash dirname sed awk grep dpkg; do
  path=$(command -v "$tool") || fail "no $tool on PATH"
  ln -s "$path" "$bin/$tool"
done
# A user, not root, who has none of the packages.
cat >"$bin/id" <<'FAKE'
#!/bin/bash
[[ $1 == -u ]] && { echo 1000; exit 0; }
exit 1
FAKE
printf '#!/bin/bash\nexit 1\n' >"$bin/dpkg-query"
cat >"$bin/apt-get" <<'FAKE'
#!/bin/bash
echo "apt-get $*" >>"$TEST_CALLS"
FAKE
# sudo: records each call; -n (non-interactive) succeeds only when
# TEST_SUDO_ALLOWED is set, and a call that could prompt is refused unless it
# is, so no test ever waits. What it would run as root is only recorded.
cat >"$scratch/sudo" <<'FAKE'
#!/bin/bash
if [[ -z ${TEST_SUDO_ALLOWED:-} ]]; then
  [[ $1 == -n ]] || set -- "(prompting)" "$@"
  echo "sudo $*" >>"$TEST_CALLS"
  echo "sudo: a password is required" >&2
  exit 1
fi
echo "sudo $*" >>"$TEST_CALLS"
FAKE
chmod +x "$bin"/id "$bin"/dpkg-query "$bin"/apt-get "$scratch/sudo"

# Runs tools/setup run in case CASE (sudo missing, refused or allowed): its
# status to CASE.status, standard error to CASE.err, the fakes' calls to CASE.calls.
run_setup() {  # CASE
  rm -f "$bin/sudo"
  [[ $1 == missing ]] || ln -s "$scratch/sudo" "$bin/sudo"
  local status=0
  : >"$scratch/$1.calls"
  env -i PATH="$bin" TEST_CALLS="$scratch/$1.calls" ${allowed:+TEST_SUDO_ALLOWED=1} \
    bash "$setup" run </dev/null >/dev/null 2>"$scratch/$1.err" || status=$?
  echo "$status" >"$scratch/$1.status"
}
allowed='' run_setup missing
allowed='' run_setup refused
allowed=1 run_setup allowed

packages=$(bash "$setup" --list run | tr '\n' ' ')
packages=${packages% }
line="  apt-get update && apt-get install --yes --no-install-recommends $packages"
for case in missing refused; do
  [[ $(<"$scratch/$case.status") == 1 ]] || fail "sudo $case: status $(<"$scratch/$case.status"), not 1"
  grep -qxF -- "$line" "$scratch/$case.err" || fail "sudo $case: no line '$line' in: $(<"$scratch/$case.err")"
done
cmp -s "$scratch/missing.err" "$scratch/refused.err" ||
  fail "sudo refused: not the message without sudo: $(<"$scratch/refused.err")"
[[ ! -s $scratch/missing.calls ]] || fail "without sudo, called: $(<"$scratch/missing.calls")"
[[ $(<"$scratch/refused.calls") == "sudo -n true" ]] ||
  fail "sudo refused: calls other than sudo's non-interactive check: $(<"$scratch/refused.calls")"

[[ $(<"$scratch/allowed.status") == 0 ]] || fail "sudo allowed: status $(<"$scratch/allowed.status"): $(<"$scratch/allowed.err")"
grep -qx "sudo apt-get install --yes --no-install-recommends $packages" "$scratch/allowed.calls" ||
  fail "sudo allowed: nothing installed through sudo: $(<"$scratch/allowed.calls")"
! grep -v '^sudo ' "$scratch/allowed.calls" | grep -q . ||
  fail "sudo allowed: apt-get run without sudo: $(<"$scratch/allowed.calls")"
echo "setup_sudo_test: passed"
