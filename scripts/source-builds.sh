# Libraries built from Debian's own source packages into a cache folder outside the clone, one
# folder per set of versions. Sourced by web-deps.sh (the wasm libraries) and desktop-deps.sh (the
# desktop game's SDL2 and SDL2_ttf), after deps.sh.
#
#   quillory_source_cache NAME ROOT KEY PACKAGE...
#     NAME names the script in its messages; KEY (the compiler's version, options) with each
#     package's source version makes the folder's name. Sets `prefix`. When the folder is
#     complete it prints the prefix and exits the script; otherwise it unpacks the packages'
#     sources into `work` and sets `log` and `jobs`, with `run CMD...` (fails the script with the
#     log's tail when CMD fails) and `srcdir PACKAGE` (the unpacked source folder).
#   quillory_source_done
#     Removes `work`, records the build's seconds (CI prints what a machine without the cache
#     pays), marks the folder complete and prints the prefix.

quillory_version_of() { apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -1; }

quillory_source_cache() {
  source_name="$1"
  local root="$2" key="$3" p
  shift 3
  # The configured Debian archive's source entries, added once (the binary entries stay as they are).
  if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
    local suites
    suites="$(. /etc/os-release && echo "$VERSION_CODENAME $VERSION_CODENAME-updates")"
    cat >/etc/apt/sources.list.d/quillory-deb-src.sources <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suites
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    apt-get update -qq >&2
  fi
  for p in "$@"; do key="$key
$p-$(quillory_version_of "$p")"; done
  prefix="$root/$(printf '%s' "$key" | sha256sum | cut -c1-16)"
  if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
  fi
  source_start=$SECONDS
  echo "$source_name: building into $prefix (one time per set of package versions)" >&2
  rm -rf "$prefix" "$prefix.work"
  work="$prefix.work"
  mkdir -p "$work" "$prefix"
  printf '%s\n' "$key" >"$prefix/versions.txt"
  jobs="$(nproc)"
  log="$work/build.log"
  cd "$work"
  for p in "$@"; do
    run apt-get source -q "$p=$(quillory_version_of "$p")"
  done
}

run() { "$@" >>"$log" 2>&1 || { echo "$source_name: failed: $* (log: $log)" >&2; tail -20 "$log" >&2; exit 1; }; }
srcdir() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

quillory_source_done() {
  cd /
  rm -rf "$work"
  echo "$((SECONDS - source_start))" >"$prefix/build-seconds"
  touch "$prefix/.complete"
  echo "$source_name: built in $((SECONDS - source_start)) s" >&2
  echo "$prefix"
}
