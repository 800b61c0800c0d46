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

# Configures the build directory $1 with the options that follow.
didevod_configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DDIDEVOD_BOUNDS_CHECKS=ON \
    -DDIDEVOD_WARNINGS_AS_ERRORS=ON "$@" >/dev/null
}

# Configures and builds; with arguments, only the named targets.
didevod_build() {
  didevod_configure build
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build build --parallel "$(nproc)" "${targets[@]}"
}

# The test executables of the engine's parallel loops: the worker pool, the
# zone population loop, opacities, radiation transfer and lines of sight.
DIDEVOD_THREADED_TESTS=(
  tests/engine/state/engine_state_tests
  tests/engine/kinetics/engine_kinetics_tests
  tests/engine/opacity/engine_opacity_tests
  tests/engine/radtrans/engine_radtrans_tests
  tests/engine/los/engine_los_tests
)

# Builds only the threaded test executables under the thread sanitizer, in
# build-tsan, and runs each at 2 and at 8 engine threads (OMP_NUM_THREADS caps
# the engine's default count, which the tests that do not set their own use),
# every run split in shards that all run at once. Fails when a test fails or
# a data race is reported; the output of each shard is in
# build-tsan/thread-check/.
didevod_check_threads() {
  didevod_configure build-tsan -DDIDEVOD_THREAD_SANITIZER=ON
  local exe targets=()
  for exe in "${DIDEVOD_THREADED_TESTS[@]}"; do targets+=("$(basename "$exe")"); done
  cmake --build build-tsan --parallel "$(nproc)" --target "${targets[@]}"
  local logs=build-tsan/thread-check threads shard shards=4 runs=() pids=()
  rm -rf "$logs"
  mkdir -p "$logs"
  for threads in 2 8; do
    for exe in "${DIDEVOD_THREADED_TESTS[@]}"; do
      for ((shard = 0; shard < shards; ++shard)); do
        local log="$logs/$(basename "$exe")-$threads-threads-shard-$shard.log"
        (cd "build-tsan/$(dirname "$exe")" && OMP_NUM_THREADS=$threads GTEST_TOTAL_SHARDS=$shards \
          GTEST_SHARD_INDEX=$shard "./$(basename "$exe")") >"$log" 2>&1 &
        pids+=($!)
        runs+=("$log")
      done
    done
  done
  local i failed=()
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || failed+=("${runs[$i]}")
  done
  for threads in 2 8; do
    for exe in "${DIDEVOD_THREADED_TESTS[@]}"; do
      local prefix="$logs/$(basename "$exe")-$threads-threads-shard-"
      local outcome="$(cat "$prefix"*.log | awk '/^\[  PASSED  \]/ { passed += $4 } END { print passed + 0 }') tests passed"
      [[ " ${failed[*]} " == *" $prefix"* ]] && outcome="FAILED (a data race or a failed test)"
      echo "thread sanitizer: $(basename "$exe") at $threads threads: $outcome"
    done
  done
  [ ${#failed[@]} -eq 0 ] && return 0
  echo "thread sanitizer: ${#failed[@]} runs failed (their output is in $logs/); the first, ${failed[0]}:"
  grep -m1 -A60 -E '^WARNING: ThreadSanitizer|^\[  FAILED  \]' "${failed[0]}" || tail -40 "${failed[0]}"
  return 1
}
