# Sourced by tools/fresh-debian: this machine's Debian archives as apt itself
# reads its sources (sources.list and sources.list.d, one-line or deb822, in
# apt's order), so that disabled entries, deb-src lines and options count as
# apt counts them.
#   apt_mirror_of SUITE   the URI, without a trailing slash, of the first
#                         binary (deb) source of SUITE that debootstrap can
#                         fetch from (http, https, ftp or file); nothing if
#                         none. apt's own configuration decides which sources
#                         are read (APT_CONFIG included).
apt_mirror_of() {  # SUITE
  local listing
  # --no-release-info: the sources as written, whether or not their lists
  # were ever downloaded. No package cache is read or written: one that a
  # concurrent change of dpkg's architectures left stale makes apt fail.
  listing=$(apt-get -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= indextargets --no-release-info \
    --format '$(TARGET_OF) $(RELEASE) $(REPO_URI)') ||
    { echo "apt_sources.sh: apt-get indextargets failed" >&2; return 1; }
  awk -v suite="$1" '
    $1 == "deb" && $2 == suite && $3 ~ /^(https?|ftp|file):/ { sub(/\/+$/, "", $3); print $3; exit }' <<<"$listing"
}
