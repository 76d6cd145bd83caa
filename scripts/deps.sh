# Installs the Debian packages the build needs, only those missing. Sourced by play.sh and test.sh.
QUILLORY_PACKAGES=(
  build-essential cmake pkg-config
  clang libclang-rt-14-dev clang-tidy clang-format
  libsqlite3-dev
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libpng-dev libx11-dev
  xvfb xauth
  locales
)

# quillory_install_packages LOG_DIR: one line says what is installed; apt's own output goes to
# LOG_DIR/apt.log and is shown only when apt fails. Without root (and without sudo) it names the
# missing packages and the command that installs them, and fails.
quillory_install_packages() {
  local log_dir="${1:-build}" missing=() p
  for p in "${QUILLORY_PACKAGES[@]}"; do
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" != "installed" ]; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local install="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
  local run=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "These packages are missing and this is not root: ${missing[*]}" >&2
      echo "Install them as root with:" >&2
      echo "  su -c '$install'" >&2
      return 1
    fi
    run=(sudo)
  fi
  mkdir -p "$log_dir"
  local log="$log_dir/apt.log"
  echo "Installing missing packages: ${missing[*]} (apt's output: $log)"
  if ! "${run[@]}" sh -c "$install" >"$log" 2>&1; then
    cat "$log" >&2
    echo "Installing the packages failed (apt's output above, also in $log). To install them by hand:" >&2
    if [ ${#run[@]} -gt 0 ]; then
      echo "  sudo sh -c '$install'" >&2
    else
      echo "  $install" >&2
    fi
    return 1
  fi
}
