# Sourced by the tests that build the library's examples (examples/), after
# `source` (the source tree) is set: `guide_block LINE` prints the fenced
# block that follows LINE in docs/library.md, which says what an example
# prints, and fails where there is none.
guide_block() {
  local block
  block=$(awk -v line="$1" '$0 == line { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    inside' "$source/docs/library.md")
  [[ -n $block ]] || { echo "docs/library.md: no block after '$1'" >&2; return 1; }
  printf '%s\n' "$block"
}
