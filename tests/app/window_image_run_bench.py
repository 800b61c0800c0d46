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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="the build directory")
    parser.add_argument("--radii", type=int, default=1001)
    parser.add_argument("--angles", type=int, default=1000)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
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
