# shellcheck shell=bash
# Shared by the tool scripts (sourced, not run, from the checkout's root).

# Compile jobs at once: one a core.
jobs=$(nproc 2>/dev/null || echo 2)

# configure DIR BUILD_TYPE [CMAKE_ARGUMENT...]: configures the checkout's
# build in DIR with Ninja.
configure() {
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE="$2" "${@:3}"
}

# configure_werror DIR [CMAKE_ARGUMENT...]: the build the tests run from,
# every warning an error.
configure_werror() {
  configure "$1" RelWithDebInfo -DVEXOR_WERROR=ON "${@:2}"
}

# build DIR [TARGET...]: builds the TARGETs in DIR, or all of it.
build() {
  local targets=()
  [ $# -lt 2 ] || targets=(--target "${@:2}")
  cmake --build "$1" -j"$jobs" "${targets[@]}"
}

# mask_date [FILE]: the document with its header's date line masked, so
# two decodes compare byte for byte.
mask_date() {
  sed '2s/decoded by vexor on .*/decoded by vexor on DATE/' "$@"
}

# wine_start: wine for the tests, with a prefix of its own in
# build/wine-prefix, made on its first start (a minute at most).  No .NET,
# no browser engine, no desktop menu entries: the prefix is made faster
# and nothing asks to download anything.  The system's texts in English,
# whatever the machine's language.
wine_start() {
  export WINEPREFIX=$PWD/build/wine-prefix WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export LANG=C.UTF-8 LC_ALL=C.UTF-8
  wine wineboot --init >/dev/null 2>&1
}

# The libraries the Windows programs link are built from Debian's own
# source packages with Debian's mingw-w64, once per machine:
#
#   build_debian_source NAME BUILD KEY PACKAGE=VERSION...
#
# BUILD is a function called as BUILD DEST WORK with the source packages
# fetched into WORK; what it leaves in DEST is the result.  KEY is a text
# of whatever else the result depends on (flags, the CMake toolchain
# file); the VERSIONs are full Debian versions, the first one names the
# build.  Sets build_dest to DEST:
# ${VEXOR_CACHE:-~/.cache/vexor}/NAME-VERSION-DIGEST, the digest made of
# the packages' versions, KEY and the compilers' versions, so every
# checkout reuses a build made from the same things and none reuses
# another.  Only the versions named are taken: one the archive no longer
# has stops the build with the versions it has.  A second checkout
# building the same waits for the first (a lock beside DEST); a failed
# build prints the end of its log; the done mark is written last, so a
# build cut short is started again.  Call it as a statement of its own
# (not after `if`, `&&` or `||`), so that a failing step in BUILD stops it;
# it sets an EXIT trap while it builds.
build_debian_source() {
  local name=$1 build=$2 key start lock
  key=$(printf '%s\n' "${@:4}" "$3" "$(msw_compilers)" | sha256sum | cut -c1-12)
  build_dest=${VEXOR_CACHE:-$HOME/.cache/vexor}/$name-${4#*=}-$key
  [ ! -f "$build_dest/done" ] || return 0

  mkdir -p "$(dirname "$build_dest")"
  exec {lock}>"$build_dest.lock"
  if ! flock -n "$lock"; then
    echo "== $name: waiting for the build another run is making in $build_dest" >&2
    flock "$lock"
  fi
  [ ! -f "$build_dest/done" ] || return 0

  echo "== $name: building once into $build_dest" >&2
  start=$(date +%s)
  rm -rf "$build_dest"
  mkdir -p "$build_dest/work"
  build_log=$build_dest/build.log
  trap build_failed EXIT
  fetch_debian_source "$build_dest/work" "${@:4}"
  "$build" "$build_dest" "$build_dest/work" >>"$build_log" 2>&1
  rm -rf "$build_dest/work"
  trap - EXIT
  build_done "$build_dest" "$start"
  echo "== $name built in $(cat "$build_dest/done")" >&2
}

# msw_compilers: the cross compilers as the builds depend on them (their
# --version line names only the release; the packages' versions name the
# build).
msw_compilers() {
  x86_64-w64-mingw32-g++-posix --version | head -n1
  dpkg-query -W -f '${Package} ${Version}\n' gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix
}

# build_failed: the EXIT trap of build_debian_source; on a failure, the end
# of the build's log.
build_failed() {
  local status=$?
  [ "$status" -ne 0 ] || return 0
  echo "== the build failed (exit status $status); the end of $build_log:" >&2
  tail -n 40 "$build_log" >&2
}

# fetch_debian_source WORK PACKAGE=VERSION...: downloads these source
# packages into WORK through a private sources list (a deb-src line for
# Debian's main archive, this system's suite and signing key) handed to apt
# with -o options, so the machine's apt configuration is not touched.
# apt's output goes to $build_log.  A version the archive does not have
# stops the run with the versions it has.
fetch_debian_source() {
  local work=$1 suite wanted package version offered dsc
  shift
  mkdir -p "$work/apt/lists/partial" "$work/apt/none"
  chmod 755 "$work" "$work/apt" "$work/apt/lists"
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main" \
    >"$work/apt/sources.list"
  local apt_private=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=$work/apt/none"
                     -o "Dir::State::Lists=$work/apt/lists" -o "APT::Sandbox::User=root")
  apt-get "${apt_private[@]}" update -q >>"$build_log" 2>&1
  for wanted in "$@"; do
    package=${wanted%%=*} version=${wanted#*=}
    if ! (cd "$work" && apt-get "${apt_private[@]}" source --download-only -q "$wanted") >>"$build_log" 2>&1; then
      offered=$(apt-cache "${apt_private[@]}" showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p' | paste -sd ' ' ||
                true)
      echo "Debian's $suite archive has no $package $version (it has: ${offered:-none});" \
           "name one it has in $0" >&2
      exit 1
    fi
    # The version is read back from what was fetched, not trusted.
    dsc=$work/${package}_${version#*:}.dsc
    [ "$(sed -n 's/^Version: //p' "$dsc" 2>/dev/null)" = "$version" ] ||
      { echo "$dsc is not $package $version" >&2; exit 1; }
  done
}

# unpack_orig WORK PACKAGE DIR: the upstream tarball of PACKAGE, fetched
# into WORK, unpacked into DIR without Debian's changes.
unpack_orig() {
  local tarballs=("$1/$2"_*.orig.tar.*)
  mkdir -p "$3"
  tar -xf "${tarballs[0]}" -C "$3" --strip-components=1
}

# build_done DEST START: the mark that the build in DEST is whole, with the
# seconds it took since START; written last, so a build cut short is
# started again.
build_done() {
  echo "$(( $(date +%s) - $2 )) s" >"$1/done"
}

# The Windows cross build's folder and programs, and the Linux build whose
# test programs run against them (the scenario scripts in tools/wine/ and
# tools/windows.sh take the Linux build's folder as their argument).
windows_build=build/windows
windows_programs() {
  linux_build=${1:-build/werror}
  vexor_exe=$PWD/$windows_build/vexor.exe
  uidgen_exe=$PWD/$windows_build/uidgen/uidgen.exe
  quillet_exe=$PWD/$windows_build/quillet/quillet.exe
  vexscan_exe=$PWD/$windows_build/vexscan/vexscan.exe
  [ -f "$vexor_exe" ] || { echo "no $vexor_exe: run bash tools/windows.sh --build-only first" >&2; exit 1; }
}

# wine_keep: starts the prefix and keeps one wine process waiting until
# the script ends: otherwise wine stops its own services after every
# program and starts them again for the next, which costs seconds a start.
# At the end `wineserver -k` ends the processes of this prefix, the keeper
# among them.
wine_keep() {
  wine_start
  wineserver -w
  local keep
  keep=$(mktemp -u "${TMPDIR:-/tmp}/vexor-wine-keep.XXXXXX")
  mkfifo "$keep"
  wine cmd.exe /c pause <"$keep" >/dev/null 2>&1 &
  wine_keeper=$!
  exec 9>"$keep"
  rm -f "$keep"
  trap wine_release EXIT
}

wine_release() {
  wineserver -k 2>/dev/null || true
  exec 9>&- || true
  wait "$wine_keeper" 2>/dev/null || true
}
