#!/bin/sh
# The launcher of a link whose linker writes its map to MAP.partial
# (cmake/link_map.cmake): runs the link COMMAND, then renames MAP.partial to
# MAP when it succeeds, and removes MAP.partial when it fails or is ended by
# SIGINT, SIGTERM or SIGHUP (the linker is then ended too, and the launcher
# ends by the same signal), so that the map is whole or absent.
#   link_map_launcher.sh MAP COMMAND...
map=$1
shift
partial=$map.partial
linker=
end() {  # SIGNAL
  # An asynchronous command of a shell ignores SIGINT: the linker is ended by SIGTERM.
  [ -z "$linker" ] || kill -s TERM "$linker" 2>/dev/null
  [ -z "$linker" ] || wait "$linker" 2>/dev/null
  rm -f "$partial"
  trap - "$1"
  kill -s "$1" $$
}
for signal in INT TERM HUP; do
  # shellcheck disable=SC2064  # each trap names its own signal now
  trap "end $signal" "$signal"
done
rm -f "$partial"
"$@" &
linker=$!
# Interrupted, the build tool may be gone before the launcher, and with it the
# reader of standard error: the shell's own message about the linker's end
# would end the launcher by SIGPIPE before it cleans up.
trap '' PIPE
wait "$linker" 2>/dev/null
status=$?
linker=
if [ "$status" -ne 0 ]; then
  rm -f "$partial"
  exit "$status"
fi
mv -f "$partial" "$map" || { rm -f "$partial"; exit 1; }
