# Shared by the README's commands: install what is missing, then configure and build.
# Sourced, not run.

DIDEVOD_PACKAGES=(
  g++ cmake ninja-build ccache pkg-config python3
  qt6-base-dev libqt6opengl6-dev
  libnetcdf-dev netcdf-bin libhdf5-dev libexodusii-dev
  liblapack-dev libopenblas-dev libopenblas-openmp-dev
  libmuparser-dev
  libgl-dev libglu1-mesa-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-liberation2
)

didevod_install_missing_packages() {
  local missing=()
  local pkg
  for pkg in "${DIDEVOD_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# Configures and builds; with arguments, only the named targets.
didevod_build() {
  cmake -S . -B build -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DDIDEVOD_BOUNDS_CHECKS=ON \
    -DDIDEVOD_WARNINGS_AS_ERRORS=ON >/dev/null
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build build --parallel "$(nproc)" "${targets[@]}"
}
