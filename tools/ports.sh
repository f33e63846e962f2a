# The ports of cmake/toolchains/ports.txt, the one table of the Debian
# architectures that the project cross-builds, and its one reader: sourced by
# the scripts in tools/ and by .ci/run, and run by the cross toolchain
# (cmake/toolchains/debian_cross.cmake) as `tools/ports.sh row ARCH`. A table
# with a malformed row ends the script that sources it, or that command, with
# an error naming the file and the line.
#   ports_table                 its rows, without comments
#   ports_where COLUMN VALUE    the ports whose COLUMN (releases, tested) lists VALUE
#   port_field ARCH COLUMN      one field of ARCH's row; fails for a port not in the table
#   port_packages ARCH          the Debian packages of ARCH's cross build
ports_file=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/cmake/toolchains/ports.txt
ports_columns=(arch triplet compiler emulator releases tested)
# The Debian releases a row may name, and where else a port's suite may run.
ports_releases=(bookworm trixie testing)
ports_places=(test user)

# Checks every row: its number of fields, an architecture named once, releases
# and places it knows, a root release among the row's releases; and no
# carriage return, which would stick to the last field of each row.
ports_check() {
  [[ -r $ports_file ]] || { echo "$ports_file: cannot be read" >&2; return 2; }
  awk -v file="$ports_file" -v columns="${ports_columns[*]}" -v releases="${ports_releases[*]}" \
    -v places="${ports_places[*]}" '
    function fail(text) { printf "%s:%d: %s\n", file, FNR, text > "/dev/stderr"; failed = 1 }
    BEGIN {
      width = split(columns, column, " ")
      split(releases, list, " "); for (i in list) release[list[i]] = 1
      split(places, list, " "); for (i in list) place[list[i]] = 1
    }
    /\r/ { fail("ends in a carriage return (CRLF line ends): rows end in a line feed alone"); next }
    { sub(/#.*/, "") }
    NF == 0 { next }
    NF != width { fail(sprintf("%d fields, not the %d of the table (%s)", NF, width, columns)); next }
    $1 in line { fail(sprintf("port %s again, first named on line %d", $1, line[$1])); next }
    {
      line[$1] = FNR
      delete named
      n = split($5, values, ",")
      for (i = 1; i <= n; i++) {
        if (!(values[i] in release)) fail(sprintf("%s: no Debian release %s (%s)", $1, values[i], releases))
        named[values[i]] = 1
      }
      n = split($6, values, ",")
      for (i = 1; i <= n; i++) {
        if (values[i] in place) continue
        if (!(values[i] in release)) fail(sprintf("%s: tested in %s, which is none of %s %s", $1, values[i], places, releases))
        else if (!(values[i] in named)) fail(sprintf("%s: tested in a %s root, which is not among its releases %s", $1, values[i], $5))
      }
    }
    END { exit failed ? 2 : 0 }' "$ports_file"
}

ports_table() { sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$ports_file"; }

ports_column_index() {  # COLUMN
  local i
  for i in "${!ports_columns[@]}"; do [[ ${ports_columns[$i]} != "$1" ]] || { echo $((i + 1)); return; }; done
  echo "ports.sh: no column $1 in $ports_file" >&2
  return 2
}

ports_where() {  # COLUMN VALUE
  local column
  column=$(ports_column_index "$1") || return
  ports_table | awk -v column="$column" -v value="$2" \
    '{ n = split($column, values, ","); for (i = 1; i <= n; i++) if (values[i] == value) print $1 }'
}

port_field() {  # ARCH COLUMN
  local column field
  column=$(ports_column_index "$2") || return
  field=$(ports_table | awk -v arch="$1" -v column="$column" '$1 == arch { print $column }')
  [[ -n $field ]] || { echo "no port $1 in $ports_file" >&2; return 2; }
  echo "$field"
}

port_packages() {  # ARCH
  local compiler
  compiler=$(port_field "$1" compiler) || return
  printf '%s\n' "g++-$compiler" "libicu-dev:$1" "libgtest-dev:$1"
}

# This machine's Debian release, as the table names it. Testing's codename is
# the next release's (forky), so a release that the table does not name and
# whose /etc/debian_version ends in /sid is testing (or unstable, which builds
# what testing builds). this_codename keeps the codename itself.
this_codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
this_release=$this_codename
if [[ " ${ports_releases[*]} " != *" $this_codename "* && $(cat /etc/debian_version 2>/dev/null) == */sid ]]; then
  this_release=testing
fi

ports_check || exit 2

# Run rather than sourced: `tools/ports.sh row ARCH` prints ARCH's row, its
# fields one a line in the table's order.
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  [[ $# -eq 2 && $1 == row ]] || { echo "usage: tools/ports.sh row ARCH" >&2; exit 2; }
  for column in "${ports_columns[@]}"; do port_field "$2" "$column" || exit; done
fi
