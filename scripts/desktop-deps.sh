#!/usr/bin/env bash
# Builds SDL2 and SDL2_ttf for the desktop game from Debian's own source packages, as static
# libraries, into a cache folder outside the clone, and prints its prefix. The folder's name
# carries the compiler's and both packages' versions, so a new Debian release builds a new set and
# an unchanged one is reused at once.
#   bash scripts/desktop-deps.sh      prints the prefix (building it first when it is missing)
# QUILLORY_DESKTOP_CACHE sets the cache root (default ~/.cache/quillory-desktop).
#
# Why not Debian's shared libSDL2: it links every audio and video back end it can use (PulseAudio
# with its codecs, ALSA, Wayland, libdecor, KMS, D-Bus with libsystemd), 58 shared libraries the
# loader maps before the game's first line runs, and it connects to the session bus inside
# SDL_Init. Built here with SDL's own defaults, each back end opens its libraries when it starts
# (X11 for the window, the sound server when sound opens, after the first frame), and without
# D-Bus, which the game has no use for (it takes no typed text, so no input method over the bus,
# and it lets the screensaver be). docs/performance.md, "Eighth round: the launch", has the figures.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
# dpkg-dev unpacks the source packages. libsdl2-dev and libsdl2-ttf-dev (in deps.sh) bring every
# header the back ends are built against.
QUILLORY_PACKAGES+=(dpkg-dev)
root="${QUILLORY_DESKTOP_CACHE:-$HOME/.cache/quillory-desktop}"
quillory_install_packages "$root" >&2

# The options below are part of the folder's name: changing them builds a new set.
sdl_options=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_STATIC_PIC=ON -DSDL_TEST=OFF -DSDL_DBUS=OFF -DSDL_IBUS=OFF
  -DSDL_HIDAPI=OFF -DSDL_RPATH=OFF -DSDL_CCACHE=OFF)
source scripts/source-builds.sh
# About a minute when the folder is missing.
quillory_source_cache desktop-deps "$root" "gcc-$(gcc -dumpfullversion)
options ${sdl_options[*]}" libsdl2 libsdl2-ttf

# Debian's own optimisation level and hardening (dpkg-buildflags), so the code is what Debian's
# libraries run.
flags=(-DCMAKE_BUILD_TYPE=None -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_INSTALL_LIBDIR=lib)

run cmake -S "$(srcdir libsdl2)" -B b-sdl2 "${flags[@]}" "${sdl_options[@]}"
run cmake --build b-sdl2 -j"$jobs"
run cmake --install b-sdl2

# Debian's SDL2_ttf shapes text with its HarfBuzz and draws it with its FreeType (both stay shared).
run cmake -S "$(srcdir libsdl2-ttf)" -B b-ttf "${flags[@]}" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
run cmake --build b-ttf -j"$jobs"
run cmake --install b-ttf
# Its CMake install writes no pkg-config file: the project's CMake file finds both libraries the
# same way as Debian's.
cat >"$prefix/lib/pkgconfig/SDL2_ttf.pc" <<EOF
prefix=$prefix
Name: SDL2_ttf
Description: TrueType fonts for SDL2 (static)
Version: $(quillory_version_of libsdl2-ttf | cut -d+ -f1)
Requires: sdl2 freetype2 harfbuzz
Libs: -L\${prefix}/lib -lSDL2_ttf
Cflags: -I\${prefix}/include/SDL2
EOF

quillory_source_done
