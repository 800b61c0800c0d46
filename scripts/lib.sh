# Shared by the README's commands: install what is missing, then configure and build.
# Sourced, not run.

DIDEVOD_PACKAGES=(
  g++ cmake ninja-build ccache pkg-config python3
  qt6-base-dev libqt6opengl6-dev
  libnetcdf-dev netcdf-bin libhdf5-dev libexodusii-dev
  liblapack-dev libblas-dev libopenblas-dev libopenblas-openmp-dev
  libmuparser-dev
  libgl-dev libglu1-mesa-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xfonts-base twm fonts-liberation2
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

# What each failed test of the last ctest run in build/ reported, repeated at
# the end of the output, where a reader of only its last lines sees it: the
# ten lines from each of its failures on, or its last fifteen lines when it
# ended without one; at most 60 lines a test.
didevod_failed_tests_digest() {
  local failed=build/Testing/Temporary/LastTestsFailed.log
  local log=build/Testing/Temporary/LastTest.log
  [ -f "$failed" ] && [ -f "$log" ] || return 0
  local name
  while IFS=: read -r _ name; do
    echo "What ${name} reported:"
    awk -v test="Test: ${name}" '
      !found && (at = index($0, test)) && at + length(test) - 1 == length($0) { found = 1; next }
      found && !inside { inside = /^-----/; next }
      !inside { next }
      /^<end of output>/ { exit }
      { last[++count] = $0 }
      /Failure$/ { left = 10; failures++ }
      left > 0 { print "  " $0; left-- }
      END { if (!failures) for (i = (count > 15 ? count - 14 : 1); i <= count; i++) print "  " last[i] }
    ' "$log" | head -60
  done <"$failed"
}

# The test executables of the engine's parallel loops, each with the suites
# that start threads when the engine may use 8 (each suite run alone with
# OMP_NUM_THREADS=8, threads counted as they start): the worker pool and the
# LAPACK buffers its workers share, the zone population loop and the gas's
# minimum conditions, the shared cross-section table, the photo-rate
# integrals and the sweeps of radiation transfer, and lines of sight. Only
# these suites run at 2 and at 8 threads; the others run on the calling
# thread alone, so the thread count changes nothing in them. A suite that
# comes to start the engine's workers or threads of its own is added here.
declare -gA DIDEVOD_THREADED_TESTS=(
  [tests/engine/state/engine_state_tests]='EngineWorkers.*:LapackWorkBuffers.*'
  [tests/engine/kinetics/engine_kinetics_tests]='ZonePopulationLoop.*:GasMinimumConditions.*'
  [tests/engine/opacity/engine_opacity_tests]='OpacityProfilesXsecGrid.*'
  [tests/engine/radtrans/engine_radtrans_tests]='RadRatesCall.*:RadRatesAbort.*:RadRatesIntegrals.*:RaytableSweep.*:RaytableTransfer.*:ScrtPieSweep.*:ScrtRzSweep.*:ScrtXySweep.*:RadTrans1dEnergies.*'
  [tests/engine/los/engine_los_tests]='LosGridConcurrency.*:LosGridBuildThreads.*:LosImage.*:LosImageThreads.*:LosImageFiles.*:LosSignals.*:CrossedZonesThreads.*'
)

# Tests with a budget of processor time or memory have a suite name ending in
# "Budget". They run in the normal build only: under the sanitizer every
# thread runs many times slower and memory has a shadow, so a budget would
# fail by chance.
DIDEVOD_BUDGET_TESTS_FILTER='-*Budget.*'

# Runs the command and says how long it took, so that the log shows where
# the time of a CI run goes. Under `set -e` a failure ends the script as the
# command alone would.
didevod_timed() {
  local step=$1 start=$SECONDS
  shift
  "$@"
  local status=$?
  echo "time: $step: $((SECONDS - start)) s"
  return $status
}

# The processors this process may use (its affinity mask); nproc alone would
# also honour OMP_NUM_THREADS.
didevod_usable_cpus() {
  env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT nproc
}

# The engine thread counts the sanitizer step runs at: 2 and 8, each capped by
# the usable processors as the engine caps its own count, without repeats.
didevod_thread_check_counts() {
  local cpus=$1 threads last=0
  for threads in 2 8; do
    ((threads > cpus)) && threads=$cpus
    ((threads != last)) && echo "$threads"
    last=$threads
  done
}

# The tests of threads the engine's thread count does not reach, run there
# too, once, at the first thread count, each executable with only the suites
# named, budget tests left out: the check of netCDF-4 hydro files, its worker
# thread and the window's and the batch's waits for it; the engine's wait for
# the progress monitor while its reports are coalesced; the viewer's
# population readings and curves, the readings of its other views, the
# cutting of images at screen resolution and the background reader of a run's steps;
# a page's read of the hydro file off the window's thread and the recut of a
# curve edited in its data table, or whose symbols' interval changed; the data table's changes of many rows made
# on a thread of their own; the progress window image's cells built off
# the window's thread; the curves of a line-out made on its own thread; a
# netCDF file's opening handed from a run's start to the run's thread; the
# toolkit's painting threads started up front and a scatter's image painted
# by a few threads taking pieces of its points in turn; a curve's symbols
# stamped into an image on a thread of their own; the end of a program whose started thread's work fails;
# a contour plot's colours made again on a thread of their own, the threads superseded left to end and joined once ended;
# the window's thread handling events from the start of a copy of a graph, and the copy's control let go on the copy's thread;
# the program's own clipboard content let go on a thread of its own when a copy replaces it; the engine's wait
# for the window's answer to its reports, woken from another thread. The check of a variable whose
# reading crashes is left out: its HDF5 filter, built with the sanitizer,
# cannot load into the CDL writer that makes its file. So is the close of a
# window on an X screen: there its program's Qt starts a bus connection on a
# thread of Qt's own, whose hand-overs inside the uninstrumented library the
# sanitizer takes for races. So is the check that no thread can start for:
# it holds the address space, which a thread's start under the sanitizer
# does not take as the program alone does (a stack left by a thread of an
# earlier test is taken again), and it races nothing.
declare -gA DIDEVOD_OWN_THREAD_TESTS=(
  [tests/app/app_tests]='HydroFileCheckWindow.*:HydroFileCheckRun.*:WindowHydroFileRead.*:RunStartOpenings.*:HydroFileCheckBatch.ATerminationRequest*:HydroFileCheckBatch.CtrlC*:ProgressImageOfAMegapixelRun.AControlWait*-HydroFileCheckRun.WhatAWindowReadsTheChildHasReadFirst:HydroFileCheckWindow.AWindowCloseWhileThePageWaitsEndsTheProgram:HydroFileCheckWindow.ACheckThatNoThreadCanStart*:*Budget.*'
  [tests/engine/hydro/engine_hydro_tests]='NetcdfOpenings.AHandover*'
  [tests/engine/runtime/engine_runtime_tests]='ReportHandshake.*'
  [tests/display/display_tests]='ImagePlaneCellsInBackground.*'
  [tests/plot/tables/plot_tables_tests]='ManyRowChanges.*'
  [tests/plot/lineout/plot_lineout_tests]='LineoutCurveJob.*'
  [tests/plot/contour/plot_contour_tests]='ContourRecolouring.*'
  [tests/plot/core/plot_core_tests]='StartedThreadFailure.*:ToolkitPaintingThreads.*:CurvePixels.*:ClipboardContent.*:SymbolStamping.*'
  [tests/win32/copy_graph/win32_copy_graph_tests]='CopyGraphClipboard.TheControlEnds*'
  [tests/viewer/viewer_tests]='ViewerPopulationReading.*:ViewerSpectrumCurves.*:ViewerPopulationRereading.*:ViewerPopulationResolution.*:ViewerPopulationPicks.*:ViewerReadingViews.*:ViewerImageResolution.*:ViewerChangingRunFiles.*:ViewerDataWrittenInBackground.*:ViewerGraphCopiedInBackground.TheWindowsThreadTurns*:ViewerEditedCurve.*:ViewerCurveSymbols.*:TableEdits/*:CurveDrawingBytes.*-*Budget.*'
)

# Races of our own that the thread sanitizer must report however the hand-overs
# through Qt are suppressed or marked: each probe of the executable, and a
# function of ours that its report names. A slot that Qt calls through a
# queued connection; our thread reading a buffer that Qt reallocates; a
# report's acknowledgement, under its destructor, to a freed handshake; a race
# after a thread of ours has started a child process; a race after Qt's D-Bus
# thread, whose accesses the sanitizer leaves unseen, has started.
DIDEVOD_THREAD_PROBES_EXE=tests/app/thread_sanitizer_probes
declare -gA DIDEVOD_THREAD_PROBES=(
  [queued-slot]='CountQueuedCall'
  [reallocated-buffer]='RaceWithReallocatedBuffer'
  [report-destructor]='~EngineEventAcknowledgement'
  [child-start]='RaceAfterAChildStart'
  [bus-thread]='CountBesideOurThread'
)

# Runs each probe of the thread-sanitizer build alone; fails unless every one
# ends with the sanitizer's failure status and a report that names its
# function. The output of each is in $1/probe-NAME.log.
didevod_check_thread_probes() {
  local logs=$1 probe log status unreported=0
  for probe in "${!DIDEVOD_THREAD_PROBES[@]}"; do
    log="$logs/probe-$probe.log"
    status=0
    "build-tsan/$DIDEVOD_THREAD_PROBES_EXE" "$probe" >"$log" 2>&1 || status=$?
    if ((status == 66)) && grep -q '^WARNING: ThreadSanitizer' "$log" && grep -qF "${DIDEVOD_THREAD_PROBES[$probe]}" "$log"; then
      echo "thread sanitizer: the probe $probe is reported"
    else
      echo "thread sanitizer: the probe $probe went unreported (exit status $status): a suppression or a mark of a hand-over hides a race of our own; its output is in $log"
      unreported=1
    fi
  done
  return $unreported
}

# Fails when a suite that the sanitizer step names for an executable of the
# engine names none of its tests, so that a suite renamed or moved does not
# go unchecked unnoticed.
didevod_check_threaded_suites_exist() {
  local exe pattern patterns unmatched=0
  for exe in "${!DIDEVOD_THREADED_TESTS[@]}"; do
    IFS=: read -ra patterns <<<"${DIDEVOD_THREADED_TESTS[$exe]}"
    for pattern in "${patterns[@]}"; do
      if ! "build-tsan/$exe" --gtest_list_tests --gtest_filter="$pattern" | grep -q '^  '; then
        echo "thread sanitizer: $pattern names no test of $(basename "$exe")"
        unmatched=1
      fi
    done
  done
  return $unmatched
}

# Builds only the threaded test executables under the thread sanitizer, in
# build-tsan, and runs their suites of the engine's workers at 2 and at 8
# engine threads, capped by the usable processors (OMP_NUM_THREADS caps the
# engine's default count, which the tests that do not set their own use),
# leaving out the budget tests; then the
# tests of the threads of their own. Every run is split in shards, and as
# many shards run at once as half the usable processors (at least one). Fails
# when a test fails or a data race is reported, or when a probe's race is
# not; the output of each shard and probe is in build-tsan/thread-check/.
didevod_check_threads() {
  didevod_configure build-tsan -DDIDEVOD_THREAD_SANITIZER=ON
  local exe targets=()
  for exe in "${!DIDEVOD_THREADED_TESTS[@]}" "${!DIDEVOD_OWN_THREAD_TESTS[@]}" "$DIDEVOD_THREAD_PROBES_EXE"; do
    targets+=("$(basename "$exe")")
  done
  cmake --build build-tsan --parallel "$(nproc)" --target "${targets[@]}"
  didevod_check_threaded_suites_exist
  local cpus counts
  cpus=$(didevod_usable_cpus)
  mapfile -t counts < <(didevod_thread_check_counts "$cpus")
  # One run an executable at a thread count with its filter: "exe|threads|filter".
  local runs=() run threads filter
  for threads in "${counts[@]}"; do
    for exe in "${!DIDEVOD_THREADED_TESTS[@]}"; do
      runs+=("$exe|$threads|${DIDEVOD_THREADED_TESTS[$exe]}$DIDEVOD_BUDGET_TESTS_FILTER")
    done
  done
  for exe in "${!DIDEVOD_OWN_THREAD_TESTS[@]}"; do
    runs+=("$exe|${counts[0]}|${DIDEVOD_OWN_THREAD_TESTS[$exe]}")
  done
  local logs=build-tsan/thread-check shard shards=4 jobs=$((cpus / 2 > 1 ? cpus / 2 : 1))
  local -A log_of=()
  local failed=() finished
  rm -rf "$logs"
  mkdir -p "$logs"
  for run in "${runs[@]}"; do
    IFS='|' read -r exe threads filter <<<"$run"
    for ((shard = 0; shard < shards; ++shard)); do
      while ((${#log_of[@]} >= jobs)); do
        wait -n -p finished "${!log_of[@]}" || failed+=("${log_of[$finished]}")
        unset "log_of[$finished]"
      done
      local log="$logs/$(basename "$exe")-$threads-threads-shard-$shard.log"
      (cd "build-tsan/$(dirname "$exe")" && QT_QPA_PLATFORM=offscreen OMP_NUM_THREADS=$threads \
        GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard GTEST_FILTER="$filter" "./$(basename "$exe")") >"$log" 2>&1 &
      log_of[$!]=$log
    done
  done
  while ((${#log_of[@]} > 0)); do
    wait -n -p finished "${!log_of[@]}" || failed+=("${log_of[$finished]}")
    unset "log_of[$finished]"
  done
  for run in "${runs[@]}"; do
    IFS='|' read -r exe threads filter <<<"$run"
    local prefix="$logs/$(basename "$exe")-$threads-threads-shard-"
    local outcome="$(cat "$prefix"*.log | awk '/^\[  PASSED  \]/ { passed += $4 } END { print passed + 0 }') tests passed"
    [[ " ${failed[*]} " == *" $prefix"* ]] && outcome="FAILED (a data race or a failed test)"
    echo "thread sanitizer: $(basename "$exe") at $threads threads: $outcome"
  done
  local probes_unreported=0
  didevod_check_thread_probes "$logs" || probes_unreported=1
  [ ${#failed[@]} -eq 0 ] && return $probes_unreported
  echo "thread sanitizer: ${#failed[@]} runs failed (their output is in $logs/); the first, ${failed[0]}:"
  grep -m1 -A60 -E '^WARNING: ThreadSanitizer|^\[  FAILED  \]' "${failed[0]}" || tail -40 "${failed[0]}"
  return 1
}
