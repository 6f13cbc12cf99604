#!/usr/bin/env bash
# Builds wxWidgets for Windows (wxMSW, static, base and core only) with
# Debian's mingw-w64, from Debian's own wxwidgets3.2 source package, once
# per machine, and prints the folder of the build (its wx-config works in
# place).
#
#   bash tools/wxmsw.sh          prints the build folder, building it first when missing
#
# The build lives outside the checkout, in ${VEXOR_CACHE:-~/.cache/vexor},
# under a name made of the wxWidgets version and a digest of the configure
# flags, so every checkout and every later run of the machine reuses it.
# The source package is fetched through a private sources list (a deb-src
# line for the same archive, suite and signing key as the machine's own
# entry) handed to apt with -o options: the machine's apt configuration
# is not touched.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh --no-recommends g++-mingw-w64-x86-64-posix xz-utils dpkg-dev >&2

version=3.2.2+dfsg
host=x86_64-w64-mingw32
# Only what the front end links: base and core (make is given their full
# paths, as its rules name them).  The rest is configured out; the image
# libraries, zlib and expat are not in Debian's tarball.  wxSVGFileDC (the
# map window saves SVG) needs libpng, and libpng zlib: both are built from
# Debian's own source packages first.
flags=(--host=$host --build=x86_64-linux-gnu --disable-shared --with-msw
       --with-libpng=sys --without-libjpeg --without-libtiff --without-expat
       --with-zlib=sys --without-regex --without-liblzma --without-opengl
       --without-libcurl --without-nanosvg
       --disable-webview --disable-mediactrl --disable-xrc --disable-html
       --disable-richtext --disable-stc --disable-propgrid --disable-ribbon
       --disable-aui --disable-webrequest --disable-sound --disable-debug_info)
deps=(zlib libpng1.6)
key=$(printf '%s\n' "$version" "${flags[@]}" "${deps[@]}" | sha256sum | cut -c1-12)
cache=${VEXOR_CACHE:-$HOME/.cache/vexor}
dest=$cache/wxmsw-$version-$key
libs=(lib/libwx_baseu-3.2-$host.a lib/libwx_mswu_core-3.2-$host.a)

if [ -f "$dest/done" ]; then
  echo "$dest"
  exit 0
fi
# A second run while the build is under way waits for it instead of
# starting it again.
mkdir -p "$cache"
exec 8>"$dest.lock"
flock 8
if [ -f "$dest/done" ]; then
  echo "$dest"
  exit 0
fi

echo "== wxMSW $version: building once into $dest" >&2
start=$(date +%s)
# Built in place (wx-config names its folders by absolute path); the
# "done" mark comes last, so a build cut short is started again.
rm -rf "$dest"
work=$dest
mkdir -p "$work/apt/lists/partial"
chmod 755 "$work" "$work/apt" "$work/apt/lists"

# A private deb-src entry for Debian's main archive.
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
cat >"$work/apt/sources.list" <<EOF
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main
EOF
apt_private=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=$work/apt/none"
             -o "Dir::State::Lists=$work/apt/lists" -o "APT::Sandbox::User=root")
mkdir -p "$work/apt/none"
apt-get "${apt_private[@]}" update -q >&2
(cd "$work" && apt-get "${apt_private[@]}" source --download-only -q "wxwidgets3.2=$version-1") >&2 ||
  (cd "$work" && apt-get "${apt_private[@]}" source --download-only -q wxwidgets3.2) >&2
tarball=$(ls "$work"/wxwidgets3.2_*.orig.tar.xz | head -n1)
mkdir -p "$work/src"
tar -xf "$tarball" -C "$work/src" --strip-components=1
rm -f "$work"/wxwidgets3.2_*

# zlib and libpng as static libraries in the build's lib folder, where
# wx-config's link flags already look; their headers in deps/include.
mkdir -p "$work/deps/include" "$work/build/lib"
for dep in "${deps[@]}"; do
  (cd "$work" && apt-get "${apt_private[@]}" source --download-only -q "$dep") >&2
  mkdir -p "$work/deps/$dep"
  tar -xf "$(ls "$work/${dep}"_*.orig.tar.* | head -n1)" -C "$work/deps/$dep" --strip-components=1
  rm -f "$work/${dep}"_*
done
(cd "$work/deps/zlib" &&
   for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
            inftrees trees uncompr zutil; do
     $host-gcc-posix -O2 -c "$c.c" -o "$c.o"
   done &&
   $host-ar rcs "$work/build/lib/libz.a" ./*.o && cp zlib.h zconf.h "$work/deps/include/") >&2
(cd "$work/deps/libpng1.6" && cp scripts/pnglibconf.h.prebuilt pnglibconf.h &&
   for c in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans \
            pngwio pngwrite pngwtran pngwutil; do
     $host-gcc-posix -O2 -I"$work/deps/include" -c "$c.c" -o "$c.o"
   done &&
   $host-ar rcs "$work/build/lib/libpng.a" ./*.o && cp png.h pngconf.h pnglibconf.h "$work/deps/include/") >&2

mkdir -p "$work/build"
(cd "$work/build" &&
   CC=$host-gcc-posix CXX=$host-g++-posix CPPFLAGS="-I$work/deps/include" LDFLAGS="-L$work/build/lib" \
     ../src/configure "${flags[@]}" --prefix="$dest/prefix" >configure.log 2>&1) ||
  { tail -n 40 "$work/build/configure.log" >&2; exit 1; }
(cd "$work/build" && make -j"$(nproc 2>/dev/null || echo 2)" "${libs[@]/#/$work/build/}" >make.log 2>&1) ||
  { tail -n 40 "$work/build/make.log" >&2; exit 1; }

# Everything but the build's headers, libraries and wx-config goes.
find "$work/build" -name '*.o' -delete
rm -rf "$work/src/docs" "$work/src/demos" "$work/src/samples" "$work/src/tests" "$work/apt"
rm -rf "$work/deps/zlib" "$work/deps/libpng1.6"
echo "$(( $(date +%s) - start )) s" >"$dest/done"
echo "== wxMSW built in $(cat "$dest/done")" >&2
echo "$dest"
