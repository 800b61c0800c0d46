#!/usr/bin/env python3
"""Measures a megapixel image run from the set-up window against the same run in batch.

Runs examples/sphere_disk_filters.spw with a disk detector of R radii and A
angles (1001 x 1000 by default) twice: in batch mode, timed from start to end,
and from the window on a virtual X screen, started as a user starts it by the
window_image_run program (tests/app/window_image_run.cpp), which prints how
long the window took, how far its "Simulation completed." came after the
engine's last result file, its longest hold of the event loop and its peak
memory. Not run by CI; run it against a Release build on an idle machine:

    tests/app/window_image_run_bench.py build-rel [--radii 1001] [--angles 1000]

With --pages Z it measures the window's holds over the pages of the set-up
window instead: examples/exodus_1d.spw on a planar slab of Z zones (as
netCDF-4 with --netcdf4), whose every page the window_page_visits program
(tests/app/window_page_visits.cpp) asks for in turn, each as the first page
asked for, so that a page that needs the hydro file reads it. It prints, for
each page, the time until it was shown and the longest the window's thread
left its event loop meanwhile:

    tests/app/window_image_run_bench.py build-rel --pages 2000000 [--netcdf4] [--display-windows]

With --stops N it stops a single cell's image run of --stop-pixels squared
pixels (2000 by default) from the window N times instead, each time by a
termination request at a random moment of the run (--stop-between, 3 to 9 s
after the click on Run by default), on a virtual X screen, the detector image
drawn; it prints each stop (the time from the request to the end, the
window's longest hold since the click, the flushes to the disk the window's
thread waited for) and their distribution. --slow-disk-flush MS makes each
flush to the disk take MS more, as a busy disk does:

    tests/app/window_image_run_bench.py build-rel --stops 20 [--stop-pixels 2000] [--stop-between 3 9]
        [--slow-disk-flush 1000]

With --display-windows it then shows each display window of the file (the
data window, the line-of-sight window) and chooses its second time, on a
virtual X screen (xvfb-run), as they draw with OpenGL; each step printed as
a page is.
"""
import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sigterm_to_exit_bench import workspace_with_pixels, write_planar_slab  # noqa: E402


def disk_workspace(directory, radii, angles):
    shutil.copytree(os.path.join(SOURCE, "atomic_data"), os.path.join(directory, "atomic_data"))
    shutil.copytree(os.path.join(SOURCE, "data"), os.path.join(directory, "data"))
    with open(os.path.join(SOURCE, "sphere_disk_filters.spw"), encoding="latin-1") as f:
        text = f.read()
    # The image alone: a space-resolved spectrum of every ring would hold
    # its energies for each of them.
    for label, value in (("Pixel count radial", radii), ("Pixel count angular", angles),
                         ("Spatial resolved spect.", 0)):
        text = re.sub(r"(" + re.escape(label) + r"\s*= ).*", r"\g<1>" + str(value), text)
    path = os.path.join(directory, "disk.spw")
    with open(path, "w", encoding="latin-1") as f:
        f.write(text)
    return path


def page_holds(build, zones, netcdf4, display_windows):
    """Every page of the set-up window on the 1-D example's slab of `zones` zones, then its display windows."""
    with tempfile.TemporaryDirectory() as directory:
        shutil.copytree(os.path.join(SOURCE, "atomic_data"), os.path.join(directory, "atomic_data"))
        write_planar_slab(directory, zones, netcdf4)
        workspace = os.path.join(directory, "slab.spw")
        shutil.copyfile(os.path.join(SOURCE, "exodus_1d.spw"), workspace)
        env = dict(os.environ, VUV_ZOZEVUDATA_DIR=os.path.join(directory, "atomic_data"), HOME=directory,
                   XDG_RUNTIME_DIR=directory, QT_QPA_PLATFORM="offscreen")
        command = [os.path.join(build, "tests", "app", "window_page_visits"), workspace]
        if display_windows:
            env.update(QT_QPA_PLATFORM="xcb", LIBGL_ALWAYS_SOFTWARE="1", DIDEVOD_VISIT_DISPLAY_WINDOWS="1")
            command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"] + command
        visits = subprocess.run(command, env=env, capture_output=True, text=True, check=False)
        lines = [line for line in visits.stdout.splitlines() if line.startswith(("page=", "display=", "box:"))]
        if visits.returncode != 0 or "pages_done" not in visits.stdout:
            sys.exit(f"the pages were not all shown (status {visits.returncode}):\n"
                     + visits.stdout[-2000:] + visits.stderr[-2000:])
        print(f"{zones} zones ({'netCDF-4' if netcdf4 else 'classic'}):")
        print("\n".join(lines))


def stopped_run(build, directory, workspace, delay, flush_delay_ms):
    """(seconds from the request to the end, status, the window's figures as it quit) of one run stopped at `delay`."""
    out = os.path.join(directory, "out")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    home = tempfile.mkdtemp(dir=directory)  # a user of the run's own: no cache from an earlier run
    env = dict(os.environ, VUV_ZOZEVUDATA_DIR=os.path.join(directory, "atomic_data"), HOME=home, XDG_RUNTIME_DIR=home,
               DIDEVOD_BENCH_RUN_DIRECTORY=out, QT_QPA_PLATFORM="xcb", LIBGL_ALWAYS_SOFTWARE="1",
               DIDEVOD_SLOW_DISK_FLUSH_MS=str(flush_delay_ms))
    env.pop("XDG_CACHE_HOME", None)
    process = subprocess.Popen([os.path.join(build, "tests", "app", "window_image_run"), workspace],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
    sent = []

    def request_termination():
        time.sleep(delay)
        if process.poll() is None:
            sent.append(time.monotonic())
            process.send_signal(signal.SIGTERM)

    figures = ""
    for line in process.stdout:
        if line.strip() == "clicked_run":
            threading.Thread(target=request_termination, daemon=True).start()
        elif line.startswith("ended_s="):
            figures = line.strip()
    status = process.wait()
    return (time.monotonic() - sent[0] if sent else None), status, figures


def stop_holds(build, args):
    """Stops the single cell's image run from the window args.stops times; prints each stop and the distribution."""
    with tempfile.TemporaryDirectory() as directory:
        workspace = workspace_with_pixels(directory, argparse.Namespace(
            pixels=args.stop_pixels, zones=None, netcdf4=False, time_dependent=False, non_local=False, rz=None,
            unused_nodes=None, population_model=None, pie=None))
        stops, holds = [], []
        for _ in range(args.stops):
            delay = random.uniform(*args.stop_between)
            latency, status, figures = stopped_run(build, directory, workspace, delay, args.slow_disk_flush)
            print(f"stop at {delay:.2f} s: " + (f"ended {latency:.3f} s later" if latency is not None else "no stop")
                  + f", status {status}, {figures}", flush=True)
            hold = re.search(r"ended_hold_ms=(\d+)", figures)
            if latency is not None and hold:
                stops.append(latency)
                holds.append(int(hold.group(1)))
        if stops:
            def spread(values, unit):
                ordered = sorted(values)
                return f"median {ordered[len(ordered) // 2]:.3g} {unit}, {ordered[0]:.3g}-{ordered[-1]:.3g} {unit}"
            print(f"{len(stops)} stops: end after the request {spread(stops, 's')}; "
                  f"window's longest hold {spread(holds, 'ms')}; holds over 200 ms: {sum(h > 200 for h in holds)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="the build directory")
    parser.add_argument("--radii", type=int, default=1001)
    parser.add_argument("--angles", type=int, default=1000)
    parser.add_argument("--pages", type=int, metavar="ZONES")
    parser.add_argument("--netcdf4", action="store_true")
    parser.add_argument("--display-windows", action="store_true")
    parser.add_argument("--stops", type=int, metavar="N")
    parser.add_argument("--stop-pixels", type=int, default=2000)
    parser.add_argument("--stop-between", type=float, nargs=2, default=[3.0, 9.0], metavar=("FROM_S", "TO_S"))
    parser.add_argument("--slow-disk-flush", type=int, default=0, metavar="MS")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    if args.stops is not None:
        if "DISPLAY" not in os.environ:
            # The detector image is drawn only on an X display: the run again on a virtual one.
            sys.exit(subprocess.call(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable] + sys.argv))
        stop_holds(build, args)
        return
    if args.pages is not None:
        page_holds(build, args.pages, args.netcdf4, args.display_windows)
        return
    with tempfile.TemporaryDirectory() as directory:
        workspace = disk_workspace(directory, args.radii, args.angles)
        env = dict(os.environ, VUV_ZOZEVUDATA_DIR=os.path.join(directory, "atomic_data"), HOME=directory,
                   XDG_RUNTIME_DIR=directory, QT_QPA_PLATFORM="offscreen")
        batch_out = os.path.join(directory, "batch")
        os.makedirs(batch_out)
        start = time.monotonic()
        batch = subprocess.run([os.path.join(build, "didevod"), "-b", "-i", workspace, "-o", "r", "-d", batch_out],
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT, check=False)
        print(f"batch: {time.monotonic() - start:.2f} s, status {batch.returncode}")

        window_out = os.path.join(directory, "window")
        os.makedirs(window_out)
        env.update(QT_QPA_PLATFORM="xcb", LIBGL_ALWAYS_SOFTWARE="1", DIDEVOD_BENCH_RUN_DIRECTORY=window_out)
        window = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24",
                                 os.path.join(build, "tests", "app", "window_image_run"), workspace],
                                env=env, capture_output=True, text=True, check=False)
        figures = [line for line in window.stdout.splitlines() if line.startswith("run_s=")]
        if window.returncode != 0 or not figures:
            sys.exit(f"the run from the window did not complete (status {window.returncode}):\n"
                     + window.stdout[-2000:] + window.stderr[-2000:])
        print("window: " + figures[-1])


if __name__ == "__main__":
    main()
