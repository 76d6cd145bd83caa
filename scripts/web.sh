#!/usr/bin/env bash
# The web build: a folder of static files (the page, the script, the wasm, the assets, the icons
# and the manifest) in build-web/site.
#   bash scripts/web.sh            builds build-web/site
#   bash scripts/web.sh serve [PORT]  builds it, then serves it on http://127.0.0.1:PORT (8080)
# The C libraries come from scripts/web-deps.sh's cache (built once per set of Debian versions).
set -euo pipefail
cd "$(dirname "$0")/.."
prefix="$(bash scripts/web-deps.sh)"
jobs="${QUILLORY_JOBS:-$(nproc)}"
# Debian's emscripten finds its node modules (acorn) here.
export NODE_PATH=/usr/share/nodejs

# The icons are drawn natively by the game's own art code, as for the desktop entry.
cmake -S . -B build-web-tools -DCMAKE_BUILD_TYPE=Release -DQUILLORY_TESTS=OFF -DQUILLORY_BENCH=OFF >/dev/null
cmake --build build-web-tools -j"$jobs" --target quillory-icon >/dev/null

# Everything the wasm build links comes from the cache, never from the machine's own libraries.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
# -O2: the frames while dealing are about half as long as with -Os, for 45 KB more to download
# (docs/web.md has the figures).
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_EXE_LINKER_FLAGS="${QUILLORY_WEB_LDFLAGS:-}" >/dev/null
cmake --build build-web -j"$jobs" --target quillory

site=build-web/site
rm -rf "$site"
mkdir -p "$site"
cp build-web/quillory.html "$site/index.html"
cp build-web/quillory.js build-web/quillory.wasm build-web/quillory.data web/manifest.webmanifest "$site/"
for size in 192 512; do
  build-web-tools/quillory-icon assets/fonts "$size" "$site/icon-$size.png"
done
echo "web build: $site ($(du -sh "$site" | cut -f1))"

if [ "${1:-}" = "serve" ]; then
  port="${2:-8080}"
  echo "Serving $site on http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi
