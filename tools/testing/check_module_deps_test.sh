#!/usr/bin/env bash
# tools/check-module-deps on a tiny tree with its own table: the clean tree
# passes, and each fault fails with a message that names the file.
#   check_module_deps_test.sh CHECK
set -euo pipefail
check=$1
source "$(dirname "$0")/../../tests/skip_without.sh"
skip_without git
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The clean tree: internal <- shell <- types, a program folder, two test-only
# modules in one folder and a test of types that may use one of them.
fixture=$scratch/fixture
mkdir -p "$fixture"/{build,tarnova/core/internal,tarnova/core/shell,tarnova/types,tarnova/testing,tarnova/program}
cd "$fixture"
cat >build/tarnova_modules.txt <<'EOF'
module internal tarnova/core/internal library
file internal tarnova/core/internal/text_list.h
module shell tarnova/core/shell library
dep shell internal
public shell tarnova/core/shell/shell.h
file shell tarnova/core/shell/shell.cc
file shell tarnova/core/shell/shell.h
module types tarnova/types library
dep types internal
public types tarnova/types/agent.h
file types tarnova/types/agent.h
file types tarnova/types/agent.cc
file types tarnova/types/new.cc
file types tarnova/types/ignored.cc
module testing tarnova/testing static
dep testing types
file testing tarnova/testing/reference.h
module counting_new tarnova/testing object
file counting_new tarnova/testing/counting_new.h
module main tarnova/program object
dep main types
file main tarnova/program/main.cc
file main tarnova/program/report.h
test tarnova_types_tests tarnova/types
dep tarnova_types_tests testing
file tarnova_types_tests tarnova/types/agent_test.cc
program tarnova_program tarnova/program
EOF
echo '// Text lists.' >tarnova/core/internal/text_list.h
echo '// The shell.' >tarnova/core/shell/shell.h
printf '#include "tarnova/core/shell/shell.h"\n#include "tarnova/core/internal/text_list.h"\n' >tarnova/core/shell/shell.cc
echo '// An agent.' >tarnova/types/agent.h
printf '#include "tarnova/types/agent.h"\n#include "tarnova/core/internal/text_list.h"\n' >tarnova/types/agent.cc
echo '// Reference values.' >tarnova/testing/reference.h
echo '// A counting operator new.' >tarnova/testing/counting_new.h
printf '#include "tarnova/types/agent.h"\n#include "tarnova/testing/reference.h"\n' >tarnova/types/agent_test.cc
echo '#include "tarnova/types/agent.h"' >tarnova/program/report.h
echo '#include "tarnova/program/report.h"' >tarnova/program/main.cc
printf '/build/\n/tarnova/types/ignored.cc\n' >.gitignore
# Ignored by git, so not checked, though it breaks every rule.
echo '#include "tarnova/nowhere.h"' >tarnova/types/ignored.cc
git init --quiet .
git add .
"$check" build . >"$scratch/out" 2>&1 || { echo "the clean tree fails:"; cat "$scratch/out"; exit 1; }

# Each fault: what the check must print, then the shell command that makes it
# in a copy of the clean tree.
while IFS='|' read -r message command; do
  rm -rf "$scratch/tree" && cp -a "$fixture" "$scratch/tree"
  (cd "$scratch/tree" && eval "$command")
  if "$check" "$scratch/tree/build" "$scratch/tree" >"$scratch/out" 2>&1; then
    echo "passes after: $command"
    exit 1
  fi
  grep -qF -- "$message" "$scratch/out" ||
    { echo "after: $command"; echo "the check does not say: $message"; cat "$scratch/out"; exit 1; }
done <<'EOF'
tarnova/types/agent.cc:3: includes tarnova/core/shell/shell.h across an undeclared edge: module types -> module shell|echo '#include <tarnova/core/shell/shell.h>' >>tarnova/types/agent.cc
tarnova/types/agent.cc:3: includes tarnova/core/shell/shell.h across an undeclared edge|echo '  #  include   "tarnova/core/shell/shell.h"' >>tarnova/types/agent.cc
tarnova/types/new.cc:1: includes tarnova/core/shell/shell.h across an undeclared edge|echo '#include "tarnova/core/shell/shell.h"' >tarnova/types/new.cc
tarnova/types/stray.cc: no module or test declares it|echo '// Stray.' >tarnova/types/stray.cc
tarnova/types/agent.cc:3: includes tarnova/types/gone.h, which no module or test declares|echo '#include "tarnova/types/gone.h"' >>tarnova/types/agent.cc
tarnova/types/agent_test.cc:3: includes tarnova/testing/counting_new.h across an undeclared edge: tarnova_types_tests -> module counting_new|echo '#include "tarnova/testing/counting_new.h"' >>tarnova/types/agent_test.cc
tarnova/types/agent.h:2: includes tarnova/core/internal/text_list.h, which does not install, from a header that does|echo '#include "tarnova/core/internal/text_list.h"' >>tarnova/types/agent.h
tarnova/core/shell/shell.cc:3: includes tarnova/types/agent.h: module shell -> module types goes up|echo '#include "tarnova/types/agent.h"' >>tarnova/core/shell/shell.cc
tarnova/core/shell/CMakeLists.txt: module shell names types in DEPS, declared after it|echo 'dep shell types' >>build/tarnova_modules.txt
tarnova/types/helper.h: does not install, yet sits outside any internal/ or testing/ folder|echo '// Help.' >tarnova/types/helper.h && echo 'file types tarnova/types/helper.h' >>build/tarnova_modules.txt
tarnova/core/internal/text_list.h: installs (HEADERS of module internal), yet sits in an internal/ or testing/ folder|echo 'public internal tarnova/core/internal/text_list.h' >>build/tarnova_modules.txt
EOF
echo "check-module-deps: the clean tree passes, each fault fails"
