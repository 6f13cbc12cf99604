#!/usr/bin/env bash
# Builds wxWidgets for Windows (wxMSW, static, base and core only) with
# Debian's mingw-w64, from Debian's own wxwidgets3.2 source package, once
# per machine, and prints the folder of the build (its wx-config works in
# place).
#
#   bash tools/wxmsw.sh          prints the build folder, building it first when missing
#
# The build lives outside the checkout, in ${VEXOR_CACHE:-~/.cache/vexor},
# as tools/lib.sh says (build_debian_source).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib.sh

bash tools/setup.sh --no-recommends g++-mingw-w64-x86-64-posix xz-utils bzip2 dpkg-dev make >&2

host=x86_64-w64-mingw32
# The source packages, exactly these versions.  wxSVGFileDC (the map
# window saves SVG) needs libpng, and libpng zlib: both are built from
# Debian's own source packages first.
sources=(wxwidgets3.2=3.2.2+dfsg-2 zlib=1:1.2.13.dfsg-1 libpng1.6=1.6.39-2+deb12u5)
# Only what the front end links: base and core (make is given their full
# paths, as its rules name them).  The rest is configured out; the image
# libraries, zlib and expat are not in Debian's tarball.
flags=("--host=$host" --build=x86_64-linux-gnu --disable-shared --with-msw
       --with-libpng=sys --without-libjpeg --without-libtiff --without-expat
       --with-zlib=sys --without-regex --without-liblzma --without-opengl
       --without-libcurl --without-nanosvg
       --disable-webview --disable-mediactrl --disable-xrc --disable-html
       --disable-richtext --disable-stc --disable-propgrid --disable-ribbon
       --disable-aui --disable-webrequest --disable-sound --disable-debug_info)
libs=("lib/libwx_baseu-3.2-$host.a" "lib/libwx_mswu_core-3.2-$host.a")
zlib_sources=(adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate
              inftrees trees uncompr zutil)
libpng_sources=(png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans
                pngwio pngwrite pngwtran pngwutil)
key=$(printf "%s\n" "${flags[@]}" "${zlib_sources[@]}" "${libpng_sources[@]}")

# static_library LIBRARY CFLAGS SOURCE...: compiles the C SOURCEs of the
# current folder into LIBRARY.
static_library() {
  local library=$1 cflags=$2 source
  shift 2
  for source in "$@"; do
    # shellcheck disable=SC2086  # the flags are words
    $host-gcc-posix -O2 $cflags -c "$source.c" -o "$source.o"
  done
  rm -f "$library"
  $host-ar rcs "$library" "${@/%/.o}"
}

# wxmsw_build DEST WORK: zlib and libpng as static libraries in the build's
# lib folder, where wx-config's link flags already look, their headers in
# DEST/deps/include; then wxWidgets, built in place (wx-config names its
# folders by absolute path).
wxmsw_build() {
  local dest=$1 work=$2
  unpack_orig "$work" wxwidgets3.2 "$dest/src"
  unpack_orig "$work" zlib "$work/zlib"
  unpack_orig "$work" libpng1.6 "$work/libpng"
  mkdir -p "$dest/deps/include" "$dest/build/lib"
  (cd "$work/zlib"
   static_library "$dest/build/lib/libz.a" "" "${zlib_sources[@]}"
   cp zlib.h zconf.h "$dest/deps/include/")
  (cd "$work/libpng"
   cp scripts/pnglibconf.h.prebuilt pnglibconf.h
   static_library "$dest/build/lib/libpng.a" "-I$dest/deps/include" "${libpng_sources[@]}"
   cp png.h pngconf.h pnglibconf.h "$dest/deps/include/")
  (cd "$dest/build"
   CC=$host-gcc-posix CXX=$host-g++-posix CPPFLAGS="-I$dest/deps/include" LDFLAGS="-L$dest/build/lib" \
     ../src/configure "${flags[@]}" --prefix="$dest/prefix"
   make -j"$jobs" "${libs[@]/#/$dest/build/}")
  # Everything but the build's headers, libraries and wx-config goes.
  find "$dest/build" -name '*.o' -delete
  rm -rf "$dest/src/docs" "$dest/src/demos" "$dest/src/samples" "$dest/src/tests"
}

build_debian_source wxmsw wxmsw_build "$key" "${sources[@]}"
echo "$build_dest"
