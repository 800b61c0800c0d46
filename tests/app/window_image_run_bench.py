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

With --display-windows it then shows each display window of the file (the
data window, the line-of-sight window) and chooses its second time, on a
virtual X screen (xvfb-run), as they draw with OpenGL; each step printed as
a page is.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sigterm_to_exit_bench import write_planar_slab  # noqa: E402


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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="the build directory")
    parser.add_argument("--radii", type=int, default=1001)
    parser.add_argument("--angles", type=int, default=1000)
    parser.add_argument("--pages", type=int, metavar="ZONES")
    parser.add_argument("--netcdf4", action="store_true")
    parser.add_argument("--display-windows", action="store_true")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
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
