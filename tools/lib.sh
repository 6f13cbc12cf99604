# Shared by the scripts that build a library for Windows from Debian's own
# source packages (sourced, not run).

# fetch_debian_source WORK PACKAGE[=VERSION]: downloads the source package
# into WORK through a private sources list (a deb-src line for Debian's
# main archive, this system's suite and signing key) handed to apt with -o
# options, so the machine's apt configuration is not touched.
fetch_debian_source() {
  local work=$1 package=$2 suite
  mkdir -p "$work/apt/lists/partial" "$work/apt/none"
  chmod 755 "$work" "$work/apt" "$work/apt/lists"
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main" \
    >"$work/apt/sources.list"
  local apt_private=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=$work/apt/none"
                     -o "Dir::State::Lists=$work/apt/lists" -o "APT::Sandbox::User=root")
  apt-get "${apt_private[@]}" update -q >&2
  (cd "$work" && apt-get "${apt_private[@]}" source --download-only -q "$package") >&2
}

# build_done DEST START: the mark that the build in DEST is whole, with the
# seconds it took since START; written last, so a build cut short is
# started again.
build_done() {
  echo "$(( $(date +%s) - $2 )) s" >"$1/done"
}
