# Sourced by the scripts in tools/ and by .ci/run: the ports of
# cmake/toolchains/ports.txt, the one table of the Debian architectures that
# the project cross-builds.
#   ports_table                 its rows, without comments
#   ports_where COLUMN VALUE    the ports whose COLUMN (releases, tested) lists VALUE
#   port_field ARCH COLUMN      one field of ARCH's row; fails for a port not in the table
#   port_packages ARCH          the Debian packages of ARCH's cross build
ports_file=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/cmake/toolchains/ports.txt
ports_columns=(arch triplet compiler emulator releases tested)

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

# This machine's Debian release.
this_release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
