# The Debian architectures whose cross builds tools/test-ports runs by default
# on this system (release-ARCH presets), sourced by tools/setup and
# tools/test-ports. Debian 12's archive has no riscv64 libraries, and the
# Debian 12 mirrors the project is tested with serve no armel or s390x C
# library matching an updated system's (multiarch libraries must have the
# host's version), so Debian 12 builds the other three only.
default_ports=(i386 armhf ppc64el)
ports_left_to_debian13=()
if [[ $(. /etc/os-release && echo "${VERSION_CODENAME:-}") == bookworm ]]; then
  ports_left_to_debian13=(armel riscv64 s390x)
else
  default_ports+=(armel riscv64 s390x)
fi
