# Installs the Debian packages the build needs, only those missing. Sourced by play.sh and test.sh.
QUILLORY_PACKAGES=(
  build-essential cmake pkg-config
  libsqlite3-dev
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libpng-dev
  xvfb xauth
  clang libclang-rt-14-dev
)

quillory_install_packages() {
  local missing=() p
  for p in "${QUILLORY_PACKAGES[@]}"; do
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" != "installed" ]; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local run=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      run=(sudo)
    else
      echo "These packages are missing and this is not root: ${missing[*]}" >&2
      return 1
    fi
  fi
  "${run[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${run[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}
