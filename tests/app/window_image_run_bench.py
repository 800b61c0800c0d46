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
        [--mesh slab|rz|xy|pie|lsp|lsp2]

--mesh takes, in place of the slab, the example of another kind of mesh on
about as many zones, at two times: the R-Z cylinder, the X-Y column, the
pie's quarter ring (square meshes of side sqrt(Z)), or the carbon plasma of
the LSP or LSP-2 example on a square grid of cells.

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
data window of its format, the line-of-sight window) and chooses its second
time, then its second variable, on a virtual X screen (xvfb-run), as they
draw with OpenGL; on a two-dimensional mesh the data window then shows its
mesh lines, a Data click in the middle of its graph, a Line Out (until the
line-out window shows its contour graph) and the line-out window's
cross-hair placed in that graph's middle (until the curves have come and
the window's graphs have all taken their places), then takes the user's other
actions of its menus, tool bars and mouse modes, and the line-of-sight
window its buttons, the mouse and keys over its view and its view's menu
items (tests/app/window_page_visits.cpp names them); each step
printed as a page is, each file a step writes as "file: NAME BYTES", and
the points of the plot-data file Save Plot Data wrote (one a zone on the slab).

With --pages Z --action-stop STEP... (or --action-stops: every step of the
display windows) it instead sends the program a termination request during
each named step of the display windows, in a program of its own each time:
as the step starts, and once more mid-way through it (half the time the step
took in a first visit of them all without a stop; --stop-after MS... in
place of that), and prints the time from each request to the program's end
and its status, then a table of them. The set-up window's pages are left
out there: the data window's show reads the file.

    tests/app/window_image_run_bench.py build-rel --pages 2000000 --action-stop contour_limits lineout [--mesh rz]
        [--stop-after 0 150] [--los-only]

--los-only leaves the data window's steps out of the visits the stops are
measured in (the line-of-sight steps then start sooner; the program holds
no clipboard when asked to end, as it does after the data window's Copy
Graph, and so ends the ordinary way).
"""
import argparse
import math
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
from sigterm_to_exit_bench import workspace_with_pixels, write_mesh, write_planar_slab  # noqa: E402

sys.path.insert(0, os.path.join(SOURCE, "data"))
from make_example_data import CARBON_MASS_IN_ELECTRON_MASSES, cdl_mesh, quad_mesh  # noqa: E402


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


def write_quads(directory, name, title, first, second, netcdf4, axes, polar=False):
    """A QUAD4 mesh of the node positions along two axes (radii and angles when polar), 1000 and 2000 eV
    at two times; the rows of cells hotter further along the second axis."""
    coordinates, elements = quad_mesh(first, second)
    if polar:
        coordinates = [[round(r * math.cos(a), 12) for a in second for r in first],
                       [round(r * math.sin(a), 12) for a in second for r in first]]
    columns = len(first) - 1
    temperatures = [1000.0 + 1000.0 * (k // columns) / (len(second) - 1) for k in range(len(elements))]
    text = cdl_mesh(name, [title + " for the window-hold measurement."], title, axes, coordinates, elements, "QUAD4",
                    [0, 1e-9], [("te", [temperatures, [2 * t for t in temperatures]]),
                                ("rho_al", [[0.01] * len(elements)] * 2)])
    write_mesh(directory, text, netcdf4, name)


def write_lsp(directory, side):
    """The LSP example's carbon plasma on side x side cells of 20 microns, at two times."""
    edges = " ".join("%.4f" % (0.002 * i) for i in range(side + 1))
    lines = ["%2d" % 1, "Carbon plasma for the window-hold measurement", "%-18s%4d" % ("Number of times:", 2),
             "%-12s%14.6f" % ("Time 1:", 0.5), "%-12s%14.6f" % ("Time 2:", 1.0), "Header line", "Header line"]
    for time in (0.5, 1.0):
        lines += [" Time (ns) = %.1f" % time, "Species", "%2d" % 3,
                  " %12.4f %2d%2d" % (CARBON_MASS_IN_ELECTRON_MASSES, 6, 0), " %12.4f %2d%2d" % (1.0, -1, 1),
                  " %12.4f %2d%2d" % (1.0, -1, 0), "Grid", "%d 1 %d" % (side, side), edges, "0.0 1.0", edges,
                  "# Energy bins", "3", "100.0 1000.0 10000.0 50000.0"]
        for zone in range(1, side * side + 1):
            lines += ["zone %d" % zone, "5.0E+20 %.1f" % (100.0 * time + zone % side), "3.0E+21 100.0",
                      "1.6E+20 8.0E+19 1.6E+19"]
    os.makedirs(os.path.join(directory, "data"))
    with open(os.path.join(directory, "data", "carbon_hot_electrons.lsp"), "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


def write_lsp2(directory, side):
    """The LSP-2 example's carbon plasma on side x side zones of 20 microns inside the grid's guard cells."""
    s1, s3 = side + 3, side + 3
    coordinates = ["%.1f" % (20.0 * i) for i in range(s1)]
    lines = ["Version:", "1", "Carbon plasma for the window-hold measurement", "200.0", "Species", "1",
             "Masses (amu)", "12.011", "Dimensions", "2", "Geometry", "1", "Grid sizes and bins",
             "%d 1 %d %d" % (s1, s3, 3), "Axis 1 (um)"] + coordinates + ["Axis 3 (um)"] + coordinates
    lines += ["Bin centres (gamma beta)", "0.2", "0.4", "0.6", "Field 1: Ti n(C)"]
    inside = [3 <= row <= s3 - 1 and 1 <= cell <= s1 - 3 for row in range(1, s3 + 1) for cell in range(1, s1 + 1)]
    lines += ["100.0 5.0E+20" if zone else "0.0 0.0" for zone in inside]
    lines.append("Field 2: hot-electron densities")
    lines += ["1.6E+20 3.2E+19 8.0E+18" if zone else "0.0 0.0 0.0" for zone in inside]
    os.makedirs(os.path.join(directory, "data"))
    with open(os.path.join(directory, "data", "carbon_hot_electrons.lsp2"), "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


def mesh_workspace(directory, mesh, zones, netcdf4):
    """The example workspace of the mesh kind, its file written on about `zones` zones; (path, data window)."""
    side = max(1, round(math.sqrt(zones)))
    cells = [0.003 * k / side for k in range(side + 1)]
    if mesh == "slab":
        write_planar_slab(directory, zones, netcdf4)
    elif mesh == "rz":
        write_quads(directory, "exodus_rz", "aluminium cylinder in R-Z", cells, cells, netcdf4, ["r", "z"])
    elif mesh == "xy":
        write_quads(directory, "xy_square", "aluminium column in X-Y", cells, cells, netcdf4, ["x", "y"])
    elif mesh == "pie":
        radii = [0.0005 + 0.0025 * i / side for i in range(side + 1)]
        write_quads(directory, "pie_wedge", "aluminium ring quarter", radii,
                    [math.pi / 2 * j / side for j in range(side + 1)], netcdf4, ["x", "y"], polar=True)
    elif mesh == "lsp":
        write_lsp(directory, side)
    else:
        write_lsp2(directory, side)
    example = {"slab": "exodus_1d.spw", "rz": "rz_short_characteristics.spw", "xy": "xy_short_characteristics.spw",
               "pie": "pie_short_characteristics.spw", "lsp": "lsp_hot_electrons.spw",
               "lsp2": "lsp2_hot_electrons.spw"}[mesh]
    workspace = os.path.join(directory, "mesh.spw")
    shutil.copyfile(os.path.join(SOURCE, example), workspace)
    return workspace, "lsp window" if mesh.startswith("lsp") else "exo window"


def page_holds(build, zones, netcdf4, display_windows, mesh):
    """Every page of the set-up window on the example's mesh of about `zones` zones, then its display windows."""
    with tempfile.TemporaryDirectory() as directory:
        shutil.copytree(os.path.join(SOURCE, "atomic_data"), os.path.join(directory, "atomic_data"))
        workspace, data_window = mesh_workspace(directory, mesh, zones, netcdf4)
        env = dict(os.environ, VUV_ZOZEVUDATA_DIR=os.path.join(directory, "atomic_data"), HOME=directory,
                   XDG_RUNTIME_DIR=directory, QT_QPA_PLATFORM="offscreen")
        command = [os.path.join(build, "tests", "app", "window_page_visits"), workspace]
        if display_windows:
            env.update(QT_QPA_PLATFORM="xcb", LIBGL_ALWAYS_SOFTWARE="1", DIDEVOD_VISIT_DISPLAY_WINDOWS=data_window)
            command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"] + command
        visits = subprocess.run(command, env=env, capture_output=True, text=True, check=False)
        lines = [line for line in visits.stdout.splitlines() if line.startswith(("page=", "display=", "box:", "file:"))]
        if visits.returncode != 0 or "pages_done" not in visits.stdout:
            sys.exit(f"the pages were not all shown (status {visits.returncode}):\n"
                     + visits.stdout[-2000:] + visits.stderr[-2000:])
        print(f"{mesh}, {zones} zones ({'netCDF-4' if netcdf4 else 'classic'}):")
        print("\n".join(lines))
        saved = os.path.join(directory, "saved_data.vpd")
        if os.path.exists(saved):
            print(f"saved_data.vpd: {plot_data_points(saved)} points written")


def plot_data_points(path):
    """The points of a plot-data file: its lines that are not comments."""
    with open(path, encoding="latin-1") as f:
        return sum(1 for line in f if line.strip() and not line.startswith("#"))


def ended_after(pid):
    """Waits until the process has ended (gone, or a zombie); the CLOCK_MONOTONIC nanoseconds then."""
    while True:
        try:
            with open(f"/proc/{pid}/stat") as stat:
                if stat.read().rsplit(")", 1)[1].split()[0] == "Z":
                    break
        except (FileNotFoundError, ProcessLookupError):  # gone between the opening and the read too
            break
        time.sleep(0.002)
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


# The steps of the display windows (tests/app/window_page_visits.cpp), in the
# order it takes them; the line-of-sight window's first three named apart.
DISPLAY_STEPS = ["show", "time2", "variable2", "mesh", "dataclick", "lineout", "lineout_crosshair", "crosshair",
                 "contour_colours",
                 "contour_limits", "contour_log", "axis_log", "axis_range", "rescale", "save_data", "image", "print",
                 "copy", "los_show", "los_time2", "los_variable2", "los_all", "los_none", "los_center", "los_corners",
                 "los_edges", "los_single", "los_single_off", "los_turn", "los_move", "los_wheel", "los_reset",
                 "los_settings", "los_save_data", "los_image", "los_print", "los_copy", "los_update", "los_close",
                 "los_reshow"]


def display_visit_env(directory, data_window, los_only):
    """The environment of a visit of the display windows alone (of the line-of-sight window alone when
    `los_only`), with a home folder of its own."""
    home = tempfile.mkdtemp(dir=directory)
    env = dict(os.environ, VUV_ZOZEVUDATA_DIR=os.path.join(directory, "atomic_data"), HOME=home,
               XDG_RUNTIME_DIR=home, QT_QPA_PLATFORM="xcb", LIBGL_ALWAYS_SOFTWARE="1",
               DIDEVOD_VISIT_DISPLAY_WINDOWS=data_window, DIDEVOD_VISIT_NO_PAGES="1")
    if los_only:
        env["DIDEVOD_VISIT_LOS_ONLY"] = "1"
    return env


def visit_command(build, workspace):
    return ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24",
            os.path.join(build, "tests", "app", "window_page_visits"), workspace]


def step_times(build, directory, workspace, data_window, los_only):
    """Each display step's name and the seconds it took, in a visit of them all."""
    env = display_visit_env(directory, data_window, los_only)
    visits = subprocess.run(visit_command(build, workspace), env=env, capture_output=True, text=True, check=False)
    if visits.returncode != 0 or "pages_done" not in visits.stdout:
        sys.exit(f"the display windows were not all visited (status {visits.returncode}):\n"
                 + visits.stdout[-2000:] + visits.stderr[-2000:])
    times = {}
    for found in re.finditer(r"^display=(.+?) step=(\S+) shown_s=([\d.]+)", visits.stdout, re.MULTILINE):
        window, step, seconds = found.groups()
        name = "los_" + step if window == "view LOS" and not step.startswith("los_") else step
        times[name] = float(seconds)
    return times


def stopped_step(build, directory, workspace, data_window, los_only, step, after_ms):
    """(ms from the termination request during the step to the program's end, its status), None when not sent."""
    env = dict(display_visit_env(directory, data_window, los_only), DIDEVOD_VISIT_STOP_STEP=step,
               DIDEVOD_VISIT_STOP_AFTER_MS=str(after_ms))
    visits = subprocess.Popen(visit_command(build, workspace), env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True)
    latency = None
    for line in visits.stdout:
        found = re.match(r"action_stop step=\S+ after_ms=\d+ at_ns=(\d+) pid=(\d+)", line)
        if found:
            latency = (ended_after(int(found.group(2))) - int(found.group(1))) / 1e6
            break
    visits.stdout.close()
    return latency, visits.wait()


def action_stops(build, zones, mesh, steps, after_ms, los_only):
    """Stops the program during each of the display steps, as each starts and mid-way; prints each and a table."""
    with tempfile.TemporaryDirectory() as directory:
        shutil.copytree(os.path.join(SOURCE, "atomic_data"), os.path.join(directory, "atomic_data"))
        workspace, data_window = mesh_workspace(directory, mesh, zones, False)
        times = step_times(build, directory, workspace, data_window, los_only) if after_ms is None else {}
        rows = []
        for step in steps:
            moments = after_ms if after_ms is not None else [0, max(1, round(times.get(step, 0.0) * 500))]
            for moment in moments:
                latency, status = stopped_step(build, directory, workspace, data_window, los_only, step, moment)
                ended = "not sent" if latency is None else f"{latency:.0f} ms"
                print(f"{mesh}, {zones} zones, {step} +{moment} ms: end {ended} after the request, status {status}",
                      flush=True)
                rows.append((step, moment, ended, status))
        print(f"\n| step | request after (ms) | end after the request | status |  ({mesh}, {zones} zones)")
        print("|---|---|---|---|")
        for step, moment, ended, status in rows:
            print(f"| {step} | {moment} | {ended} | {status} |")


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
    parser.add_argument("--mesh", choices=["slab", "rz", "xy", "pie", "lsp", "lsp2"], default="slab")
    parser.add_argument("--stops", type=int, metavar="N")
    parser.add_argument("--stop-pixels", type=int, default=2000)
    parser.add_argument("--stop-between", type=float, nargs=2, default=[3.0, 9.0], metavar=("FROM_S", "TO_S"))
    parser.add_argument("--slow-disk-flush", type=int, default=0, metavar="MS")
    parser.add_argument("--action-stop", nargs="+", choices=DISPLAY_STEPS, metavar="STEP")
    parser.add_argument("--action-stops", action="store_true")
    parser.add_argument("--stop-after", type=int, nargs="+", metavar="MS")
    parser.add_argument("--los-only", action="store_true")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    if args.stops is not None:
        if "DISPLAY" not in os.environ:
            # The detector image is drawn only on an X display: the run again on a virtual one.
            sys.exit(subprocess.call(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable] + sys.argv))
        stop_holds(build, args)
        return
    if args.pages is not None and (args.action_stop or args.action_stops):
        steps = args.action_stop or [step for step in DISPLAY_STEPS if step.startswith("los_") or not args.los_only]
        action_stops(build, args.pages, args.mesh, steps, args.stop_after, args.los_only)
        return
    if args.pages is not None:
        page_holds(build, args.pages, args.netcdf4, args.display_windows, args.mesh)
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
