#!/usr/bin/env bash
# The browser test (tests/web/browser.test.mjs): the web build played in Debian's chromium through
# playwright-core, in a desktop window and in a phone-sized touch viewport.
#   bash tests/web/run.sh     serves build-web/site with scripts/web.sh (which brings it up to date)
#                             on a free port of 127.0.0.1 and runs the test against it
# Installs what is missing first: chromium, and node and npm when there are none (Debian's
# packages), then the pinned playwright-core from npm into a cache folder outside the clone.
# The environment the test reads is described at the top of browser.test.mjs; screenshots go to
# build-web/browser-test/.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/deps.sh

# The last playwright-core release that runs on Debian 12's node (18); newer ones need node 20.
playwright_version=1.61.1

# scripts/web.sh serves the site with python3's http.server.
QUILLORY_PACKAGES+=(chromium python3)
# A node already on the machine (another packaging of it) is used as it is.
command -v node >/dev/null 2>&1 || QUILLORY_PACKAGES+=(nodejs)
command -v npm >/dev/null 2>&1 || QUILLORY_PACKAGES+=(npm)
quillory_install_packages build-web

cache="${QUILLORY_WEB_CACHE:-$HOME/.cache/quillory-web}/node/playwright-core-$playwright_version"
module="$cache/node_modules/playwright-core"
if [ ! -f "$cache/.complete" ]; then
  echo "browser test: installing playwright-core $playwright_version into $cache"
  rm -rf "$cache" "$cache.work"
  mkdir -p "$cache.work"
  if ! npm install --prefix "$cache.work" --no-audit --no-fund --no-save --loglevel=error \
    "playwright-core@$playwright_version" >"$cache.work.log" 2>&1; then
    cat "$cache.work.log" >&2
    echo "browser test: npm could not install playwright-core $playwright_version (its output above)" >&2
    exit 1
  fi
  mv "$cache.work" "$cache"
  rm -f "$cache.work.log"
  touch "$cache/.complete"
fi

export QUILLORY_PLAYWRIGHT="$module"
export QUILLORY_CHROMIUM="${QUILLORY_CHROMIUM:-$(command -v chromium)}"
exec node --test tests/web/browser.test.mjs
