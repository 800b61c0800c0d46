#!/usr/bin/env python3
"""Measures how long a batch run takes to end after SIGTERM, in every phase.

Runs examples/single_cell_lte.spw with an N x N-pixel detector (3000 by
default) in batch mode, sends SIGTERM at each of the given delays after the
start, and prints the time from SIGTERM to the end of the process, with the
exit status and the phase the run had reported last. Not run by CI; run it
against a Release build on an idle machine:

    tests/app/sigterm_to_exit_bench.py build-rel/didevod [--pixels 3000] [--at 0.5 1 2 4 6]
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")


def workspace_with_pixels(directory, pixels):
    shutil.copytree(os.path.join(SOURCE, "atomic_data"), os.path.join(directory, "atomic_data"))
    with open(os.path.join(SOURCE, "single_cell_lte.spw"), encoding="latin-1") as f:
        text = f.read()
    for label in ("Pixel count horiz.", "Pixel count vert."):
        text = re.sub(r"(" + re.escape(label) + r"\s*= ).*", r"\g<1>" + str(pixels), text)
    path = os.path.join(directory, "big.spw")
    with open(path, "w", encoding="latin-1") as f:
        f.write(text)
    return path


def sigterm_to_exit(exe, workspace, directory, delay):
    out = os.path.join(directory, "out")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    env = dict(os.environ, VUV_ZOZEVUDATA_DIR=os.path.join(directory, "atomic_data"), QT_QPA_PLATFORM="offscreen")
    process = subprocess.Popen([exe, "-b", "-i", workspace, "-o", "r", "-d", out], stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, env=env, text=True)
    phase = ["(none)"]
    sent = [None]

    def terminate():
        time.sleep(delay)
        sent[0] = time.monotonic()
        process.send_signal(signal.SIGTERM)

    threading.Thread(target=terminate, daemon=True).start()
    for line in process.stdout:
        if sent[0] is None and line.strip() and not line.strip()[0].isdigit():
            phase[0] = line.strip()
    status = process.wait()
    return time.monotonic() - sent[0], status, phase[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("exe")
    parser.add_argument("--pixels", type=int, default=3000)
    parser.add_argument("--at", type=float, nargs="+", default=[0.2, 0.5, 1.0, 1.5, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0])
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as directory:
        workspace = workspace_with_pixels(directory, args.pixels)
        worst = 0.0
        for delay in args.at:
            latency, status, phase = sigterm_to_exit(os.path.abspath(args.exe), workspace, directory, delay)
            worst = max(worst, latency)
            print(f"SIGTERM at {delay:5.2f} s: ended {latency:6.3f} s later, status {status}, during \"{phase}\"",
                  flush=True)
        print(f"longest: {worst:.3f} s")


if __name__ == "__main__":
    main()
