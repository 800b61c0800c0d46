#!/usr/bin/env python3
"""Measures how long a batch run takes to end after SIGTERM (or SIGINT), in every phase.

Runs examples/single_cell_lte.spw with an N x N-pixel detector (3000 by
default) in batch mode, sends SIGTERM at each of the given delays after the
start, and prints the time from SIGTERM to the end of the process, with the
exit status and the phase the run had reported last. With --zones Z it runs
examples/exodus_1d.spw on a planar slab of Z zones instead, written for the
run (ncgen makes the mesh, as netCDF-4 with --netcdf4), so that every line of
sight crosses Z zones; with --population-model 1 its populations are local
ones, so that the lines of sight are set up while the run is "Getting
simulation data". With --unused-nodes N it runs examples/exodus_1d.spw on a
netCDF-4 copy of its mesh that declares N nodes, of which the five zones use
the first six (the others hold the fill value). With --zones Z --time-dependent it
runs examples/heated_time_dependent.spw on a carbon layer of Z zones heated
between its five data sets instead, so that the run starts by interpolating
Z zones in time. With --zones Z --nonlocal it runs
examples/exodus_1d_nonlocal.spw on the slab, and with --rz N
examples/rz_short_characteristics.spw on its cylinder in N x N zones, so
that the signal lands while the run is "Calculating non local populations"
(count the delays from that phase with --after, and give a small --pixels,
such as 10, so that the run sets up few lines of sight before it). Not run
by CI; run it
against a Release build on an idle machine:

    tests/app/sigterm_to_exit_bench.py build-rel/didevod [--pixels 3000] [--zones 10000 [--netcdf4]]
        [--time-dependent | --nonlocal] [--rz 100] [--unused-nodes 5000000] [--population-model 1]
        [--at 0.5 1 2 4 6] [--signal INT]

With --signal INT it sends SIGINT, as Ctrl-C does, instead of SIGTERM.

With --after TEXT the delays count from the first line of the run's output
that holds TEXT (a phase, such as "Initializing the spectrum"), so that the
signal lands in that phase however fast the machine is. With --after-check
they count from the end of the run's first child process, the check of a
netCDF-4 hydro file, after which the run's start reads the mesh.

With --window it sends the signal to the set-up window as the window
starts the run instead (the window's state "starting a run"): the program
tests/app/window_image_run of the executable's build, on the offscreen
platform, clicks Run as a user does, and the delays count from that click.
The window's program says, as it quits, the longest its thread was held
since the click and its peak memory (ended_hold_ms, peak_resident_MB), printed
as the phase: a single cell's image run of --pixels stopped late in "Getting
simulation data", for instance (its image is computed from about 5 s on):

    tests/app/sigterm_to_exit_bench.py build-rel/didevod --window --pixels 2000 --at 3 4 4.6 5 5.2 5.5

Off screen the window has no OpenGL, so its progress window shows no
detector image; with --x-display the window draws on the X display of
DISPLAY instead, its image shown as a desktop shows it:

    xvfb-run -a -s "-screen 0 1280x1024x24" tests/app/sigterm_to_exit_bench.py build-rel/didevod --window
        --x-display --pixels 2000 --at 3 4 4.6 5 5.2 5.5

With --pie R S the workspace is examples/pie_short_characteristics.spw on a
quarter ring of R rings and S sectors, whose sector check reads the mesh
before the run starts; with --zones Z it is the slab, read by the start
itself (with --netcdf4 after its check, so count from it with
--after-check). With --lsp N it is examples/lsp_hot_electrons.spw on its
carbon plasma in N x N cells, an LSP text the start and then the run read
whole. A program still running 60 s after the signal is killed:

    tests/app/sigterm_to_exit_bench.py build-rel/didevod --window --pie 1000 1000 --at 0.05 0.3 1
    tests/app/sigterm_to_exit_bench.py build-rel/didevod --window --zones 5000000 --netcdf4 --after-check
        --at 0.05 0.3 1

With --start-steps it stops a run at each step of its start, before its
run's thread exists, and prints the time from the signal to the end of the
process and its status (2 in batch, 3 in the window): "before the read", a
request the program sends itself as its window first handles events
(tests/app/termination_before_run, beside the tests), before every check
and read; "during the check", the check of the netCDF-4 slab of --zones
zones held stopped; "the read", the start's read of that slab written
classic, and "the sector check", the pie's on the quarter ring of --pie
RINGS SECTORS, each signalled at the first --at delay. With --window the
check's step is the window's (the other steps are batch ones):

    tests/app/sigterm_to_exit_bench.py build-rel/didevod --start-steps --zones 1000000 --pie 1000 1000 --at 0.3

With --starved CPU the program runs on that one CPU at nice 19 beside three busy loops of
normal priority pinned there, as on a node whose processors other jobs take, so that it gets
about a two-hundredth of the CPU and its start takes many seconds: count the delays from a line
of its start with --after (the batch run's "Reading workspace" line, say) to stop it there:

    tests/app/sigterm_to_exit_bench.py build/didevod --starved 3 --after "Reading workspace" --at 0 0.5 1 2

With --phase-cost it sends no SIGTERM during the run: it prints how long the
phase "Getting simulation data" took (from its line to the next phase's)
and the peak memory of the process by then, ending the run there.

Abort All in the window during that phase is timed by the app_bench
benchmarks BM_AbortAllWhileGetting* (tests/app/abort_all_bench.cpp), and
during the non-local populations by BM_AbortAllWhileNonLocal*.

With --window-state STATE ... it sends the signal to the set-up window instead, once
the window_in_state program beside the tests (tests/app/window_in_state.cpp)
says its scripted user has brought it into each STATE: "edited" (an edit not
saved), "save question" (File > Exit asks about it), "running" (the run of
the --pixels workspace started from the window), "running edited" (an edit
made since),
"viewer question" (a small run completed, the viewer offered), "checking
edited" (the Geometry page waits for the check of a netCDF-4 mesh of
--unused-nodes nodes, 5,000,000 by default, the check held stopped). It
prints the time from the signal to the end of the process, or that it had
not ended 30 s later, and the exit status. The window draws off screen:

    tests/app/sigterm_to_exit_bench.py build-rel/didevod --window-state "save question" "running edited" [--signal INT]
"""
import argparse
import math
import os
import re
import shutil
import signal
import subprocess
import tempfile
import sys
import threading
import time

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
sys.path.insert(0, os.path.join(SOURCE, "data"))
from make_example_data import cdl_mesh, line_mesh, quad_mesh  # noqa: E402

WINDOW_GIVE_UP_S = 60.0
# The window's platform: "xcb" with --x-display.
WINDOW_PLATFORM = ["offscreen"]
# What the program is started under: with --starved, its CPU and priority.
PROGRAM_PREFIX = []
STARVING_LOOPS = 3


def start_starving_loops(cpu):
    """Busy loops of normal priority on the CPU, for as long as they are not killed."""
    return [subprocess.Popen(["taskset", "-c", str(cpu), "sh", "-c", "while :; do :; done"])
            for _ in range(STARVING_LOOPS)]


def write_mesh(directory, cdl_text, netcdf4, name="exodus_1d"):
    """Writes the mesh as data/<name>.exo in directory (netCDF-4 or classic)."""
    os.makedirs(os.path.join(directory, "data"))
    cdl = os.path.join(directory, "data", name + ".cdl")
    with open(cdl, "w", encoding="ascii") as f:
        f.write(cdl_text)
    kind = ["-k", "nc4"] if netcdf4 else []
    subprocess.run(["ncgen", *kind, "-o", os.path.join(directory, "data", name + ".exo"), cdl], check=True)
    os.remove(cdl)


def write_planar_slab(directory, zones, netcdf4):
    """A 50-micron CH slab of `zones` zones at two times."""
    edges = [0.005 * k / zones for k in range(zones + 1)]
    coordinates, elements = line_mesh(edges)
    temperatures = [100.0 + 200.0 * k / zones for k in range(zones)]
    text = cdl_mesh("exodus_1d", ["Planar CH slab for the SIGTERM measurement."], "planar CH slab", ["x"],
                    coordinates, elements, "BAR2", [0, 1e-9],
                    [("te", [temperatures, [2 * t for t in temperatures]]), ("rho_ch", [[0.01] * zones] * 2)])
    write_mesh(directory, text, netcdf4)


def write_heated_layer(directory, zones, netcdf4):
    """A 30-micron carbon layer of `zones` zones heated from 20 to 200 eV over five data sets."""
    coordinates, elements = line_mesh([0.003 * k / zones for k in range(zones + 1)])
    times = [0.0, 50e-12, 100e-12, 200e-12, 400e-12]
    temperatures = [20.0, 200.0, 200.0, 200.0, 200.0]
    text = cdl_mesh("heated_1d", ["Heated carbon layer for the SIGTERM measurement."], "heated carbon", ["x"],
                    coordinates, elements, "BAR2", times,
                    [("te", [[t] * zones for t in temperatures]), ("rho_c", [[0.002] * zones for _ in times])])
    write_mesh(directory, text, netcdf4, "heated_1d")


def write_rz_cylinder(directory, zones, netcdf4):
    """The R-Z example's 30 by 20 micron aluminium cylinder in zones x zones zones."""
    radii = [0.003 * k / zones for k in range(zones + 1)]
    heights = [0.002 * k / zones for k in range(zones + 1)]
    coordinates, elements = quad_mesh(radii, heights)
    count = len(elements)
    text = cdl_mesh("exodus_rz", ["Aluminium cylinder in R-Z for the SIGTERM measurement."],
                    "aluminium cylinder in R-Z", ["r", "z"], coordinates, elements, "QUAD4", [0],
                    [("te", [[1000.0] * count]), ("rho_al", [[0.01] * count])])
    write_mesh(directory, text, netcdf4, "exodus_rz")


def write_quarter_ring(directory, rings, sectors):
    """The pie example's quarter of an aluminium ring, 5 to 30 microns, in rings x sectors zones."""
    radii = [0.0005 + 0.0025 * i / rings for i in range(rings + 1)]
    angles = [math.pi / 2 * j / sectors for j in range(sectors + 1)]
    x = [round(r * math.cos(a), 12) for a in angles for r in radii]
    y = [round(r * math.sin(a), 12) for a in angles for r in radii]
    _, elements = quad_mesh(radii, angles)
    zones = rings * sectors
    text = cdl_mesh("pie_wedge", ["Quarter ring for the SIGTERM measurement."], "aluminium ring quarter", ["x", "y"],
                    [x, y], elements, "QUAD4", [0], [("te", [[1000.0] * zones]), ("rho_al", [[0.01] * zones])])
    write_mesh(directory, text, False, "pie_wedge")


def write_large_lsp(directory, cells):
    """The LSP example's carbon plasma, its two data sets on cells x cells cells of 20 microns."""
    os.makedirs(os.path.join(directory, "data"))
    axis = " ".join("%g" % (0.002 * i) for i in range(cells + 1))
    lines = [" 1", "Carbon with hot electrons for the SIGTERM measurement", "%-18s%4d" % ("Number of times:", 2),
             "%-12s%14.6f" % ("Time 1:", 0.5), "%-12s%14.6f" % ("Time 2:", 1.0), "Header line", "Header line"]
    zone_lines = "5.0E+20 100.0\n3.0E+21 100.0\n1.600E+20 8.000E+19 1.600E+19\n"
    with open(os.path.join(directory, "data", "carbon_hot_electrons.lsp"), "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")
        for time in (0.5, 1.0):
            f.write(" Time (ns) = %.1f\nSpecies\n 3\n %12.4f %2d%2d\n %12.4f %2d%2d\n %12.4f %2d%2d\n"
                    % (time, 21874.66, 6, 0, 1.0, -1, 1, 1.0, -1, 0))
            f.write("Grid\n%d 1 %d\n%s\n0.0 1.0\n%s\n" % (cells, cells, axis, axis))
            f.write("# Energy bins\n3\n100.0 1000.0 10000.0 50000.0\n")
            f.write("".join("zone %d\n%s" % (zone, zone_lines) for zone in range(1, cells * cells + 1)))


def write_mesh_with_unused_nodes(directory, nodes):
    """The example's five-zone slab declaring `nodes` nodes, of which it uses the first six."""
    with open(os.path.join(SOURCE, "data", "exodus_1d.cdl"), encoding="ascii") as f:
        text = f.read()
    write_mesh(directory, text.replace("num_nodes = 6 ;", "num_nodes = %d ;" % nodes), True)


def workspace_with_pixels(directory, args):
    shutil.copytree(os.path.join(SOURCE, "atomic_data"), os.path.join(directory, "atomic_data"))
    example = "single_cell_lte.spw"
    if args.zones is not None and args.time_dependent:
        write_heated_layer(directory, args.zones, args.netcdf4)
        example = "heated_time_dependent.spw"
    elif args.pie is not None:
        write_quarter_ring(directory, *args.pie)
        example = "pie_short_characteristics.spw"
    elif args.lsp is not None:
        write_large_lsp(directory, args.lsp)
        example = "lsp_hot_electrons.spw"
    elif args.zones is not None:
        write_planar_slab(directory, args.zones, args.netcdf4)
        example = "exodus_1d_nonlocal.spw" if args.non_local else "exodus_1d.spw"
    elif args.rz is not None:
        write_rz_cylinder(directory, args.rz, args.netcdf4)
        example = "rz_short_characteristics.spw"
    elif args.unused_nodes is not None:
        write_mesh_with_unused_nodes(directory, args.unused_nodes)
        example = "exodus_1d.spw"
    with open(os.path.join(SOURCE, example), encoding="latin-1") as f:
        text = f.read()
    for label in ("Pixel count horiz.", "Pixel count vert."):
        text = re.sub(r"(" + re.escape(label) + r"\s*= ).*", r"\g<1>" + str(args.pixels), text)
    if args.population_model is not None:
        text = re.sub(r"(Population model\s*= ).*", r"\g<1>" + str(args.population_model), text)
    path = os.path.join(directory, "big.spw")
    with open(path, "w", encoding="latin-1") as f:
        f.write(text)
    return path


def start_run(exe, workspace, directory, window=False):
    out = os.path.join(directory, "out")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    env = dict(os.environ, VUV_ZOZEVUDATA_DIR=os.path.join(directory, "atomic_data"), QT_QPA_PLATFORM="offscreen")
    if window:
        # A user of its own, whose preferences the program writes as it ends.
        home = os.path.join(directory, "home")
        os.makedirs(home, exist_ok=True)
        env.update(HOME=home, XDG_RUNTIME_DIR=home, DIDEVOD_BENCH_RUN_DIRECTORY=out, QT_QPA_PLATFORM=WINDOW_PLATFORM[0])
        program = os.path.join(os.path.dirname(exe), "tests", "app", "window_image_run")
        return subprocess.Popen([program, workspace], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                                text=True)
    return subprocess.Popen(PROGRAM_PREFIX + [exe, "-b", "-i", workspace, "-o", "r", "-d", out],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, text=True)


def is_phase_line(line):
    return line.strip() and not line.strip()[0].isdigit()


def child_processes(pid):
    """The ids of the process's children, by its threads; empty once it has ended."""
    children = set()
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/children", encoding="ascii") as f:
                children.update(f.read().split())
    except (FileNotFoundError, ProcessLookupError):
        pass
    return children


def wait_for_first_child_to_end(process):
    """Returns once the process's first child has started and ended, or the process has ended."""
    first = None
    while process.poll() is None:
        children = child_processes(process.pid)
        if first is None and children:
            first = min(children, key=int)
        elif first is not None and first not in children:
            return
        time.sleep(0.002)


def signal_to_exit(exe, workspace, directory, delay, after, stop_signal, after_check=False, window=False):
    process = start_run(exe, workspace, directory, window)
    phase = ["(none)"]
    sent = [None]
    reached = threading.Event()
    if after_check:
        threading.Thread(target=lambda: (wait_for_first_child_to_end(process), reached.set()), daemon=True).start()
    elif not after:
        reached.set()

    def terminate():
        reached.wait()
        time.sleep(delay)
        if process.poll() is None:
            sent[0] = time.monotonic()
            process.send_signal(stop_signal)

    def give_up():
        """A window that a signal left frozen is killed a while after it."""
        while process.poll() is None:
            if sent[0] is not None and time.monotonic() - sent[0] > WINDOW_GIVE_UP_S:
                process.kill()
            time.sleep(0.05)

    threading.Thread(target=terminate, daemon=True).start()
    if window:
        threading.Thread(target=give_up, daemon=True).start()
    guarded = False
    for line in process.stdout:
        if after and not after_check and after in line:
            reached.set()
        # The last guard's line: the program did not end in its time.
        guarded = guarded or "Termination requested: not ended within" in line
        # The window's program says, as it quits, how long its thread was held.
        if (sent[0] is None and is_phase_line(line)) or line.startswith("ended_s="):
            phase[0] = line.strip()
    status = process.wait()
    reached.set()
    if sent[0] is None:
        return None, status, phase[0]
    if guarded:
        phase[0] += ", then ended by the last guard"
    return time.monotonic() - sent[0], status, phase[0]


WINDOW_STATES = ["edited", "save question", "running", "running edited", "viewer question", "checking edited"]
WINDOW_WAIT_S = 30


def window_workspace(directory, state, args):
    """The workspace the window state needs, written in a fresh subdirectory of directory."""
    place = tempfile.mkdtemp(dir=directory)
    if state == "checking edited":
        args = argparse.Namespace(**vars(args))
        args.zones, args.unused_nodes = None, args.unused_nodes or 5000000
    elif state == "viewer question":
        args = argparse.Namespace(**vars(args))
        args.zones, args.unused_nodes, args.pixels = None, None, 10
    return place, workspace_with_pixels(place, args)


def hold_check(process):
    """Stops the process's check of its hydro file (a child) where it is: its id, None when none was seen within 60 s."""
    give_up = time.monotonic() + 60
    while process.poll() is None and time.monotonic() < give_up:
        for child in child_processes(process.pid):
            try:
                with open(f"/proc/{child}/cmdline", "rb") as f:
                    if b"-check-netcdf-file" in f.read():
                        os.kill(int(child), signal.SIGSTOP)
                        return int(child)
            except (FileNotFoundError, ProcessLookupError):
                pass
        time.sleep(0.002)
    return None


def window_signal_to_exit(program, directory, state, args, stop_signal):
    """Seconds from the signal to the end of the window in `state` (None: not within WINDOW_WAIT_S), and its status."""
    place, workspace = window_workspace(directory, state, args)
    out = os.path.join(place, "out")
    os.makedirs(out)
    env = dict(os.environ, VUV_ZOZEVUDATA_DIR=os.path.join(place, "atomic_data"), QT_QPA_PLATFORM="offscreen",
               HOME=place, XDG_RUNTIME_DIR=place, DIDEVOD_BENCH_RUN_DIRECTORY=out, DIDEVOD_WINDOW_STATE=state)
    process = subprocess.Popen([program, workspace], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env,
                               text=True, preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    for line in process.stdout:
        if line.strip() == "state: " + state:
            break
    check = hold_check(process) if state == "checking edited" else None
    if state == "checking edited" and check is None:
        process.kill()
        sys.exit("the check of the hydro file was not seen running")
    sent = time.monotonic()
    process.send_signal(stop_signal)
    return ended_after(process, sent, check)


def signal_when_check_held(process, stop_signal):
    """Holds the process's check of its hydro file, then signals the process: the signal's time, None without a check."""
    check = hold_check(process)
    if check is None:
        return None, None
    sent = time.monotonic()
    process.send_signal(stop_signal)
    return sent, check


def ended_after(process, sent, check=None):
    """Seconds from `sent` to the end of the process (None: not within WINDOW_WAIT_S), and its status."""
    threading.Thread(target=process.stdout.read, daemon=True).start()
    try:
        status = process.wait(WINDOW_WAIT_S)
        return time.monotonic() - sent, status
    except subprocess.TimeoutExpired:
        process.kill()
        return None, process.wait()
    finally:
        if check is not None:
            try:
                os.kill(check, signal.SIGKILL)  # ended already, unless the process left it
            except ProcessLookupError:
                pass


def start_step_stops(exe, directory, args, stop_signal):
    """(step, seconds from the signal to the end or None, status) for a stop at each step of a run's start."""
    def workspace(**changes):
        place = tempfile.mkdtemp(dir=directory)
        step_args = argparse.Namespace(**{**vars(args), "zones": None, "pie": None, "netcdf4": False, **changes})
        return place, workspace_with_pixels(place, step_args)

    results = []
    place, slab = workspace(zones=args.zones)
    env = dict(os.environ, VUV_ZOZEVUDATA_DIR=os.path.join(place, "atomic_data"), QT_QPA_PLATFORM="offscreen",
               DIDEVOD_TERMINATION_AT="first events", DIDEVOD_TERMINATION_SIGNAL=stop_signal.name[3:])
    program = os.path.join(os.path.dirname(exe), "tests", "app", "termination_before_run")
    out = os.path.join(place, "out")
    os.makedirs(out)
    process = subprocess.Popen([program, "-b", "-i", slab, "-o", "r", "-d", out], stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, env=env, text=True)
    for line in process.stdout:
        if line.strip() == "requesting_termination":
            break
    results.append(("before the read",) + ended_after(process, time.monotonic()))

    place, checked = workspace(zones=args.zones, netcdf4=True)
    process = start_run(exe, checked, place, args.window)
    sent, check = signal_when_check_held(process, stop_signal)
    results.append(("during the check",) + ((None, process.wait()) if sent is None else ended_after(process, sent, check)))

    for step, changes in (("the read", dict(zones=args.zones)), ("the sector check", dict(pie=args.pie))):
        place, run = workspace(**changes)
        latency, status, _ = signal_to_exit(exe, run, place, args.at[0], None, stop_signal)
        results.append((step, latency, status))
    return results


PHASE = "Getting simulation data"


def phase_cost(exe, workspace, directory):
    """Seconds the phase took and the process's peak memory (MB) when it ended; None when it did not end."""
    process = start_run(exe, workspace, directory)
    started = ended = None
    for line in process.stdout:
        if started is None and PHASE in line:
            started = time.monotonic()
        elif started is not None and ended is None and is_phase_line(line):
            ended = time.monotonic()
            process.send_signal(signal.SIGTERM)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    if ended is None:
        return None, usage.ru_maxrss / 1024
    return ended - started, usage.ru_maxrss / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("exe")
    parser.add_argument("--pixels", type=int, default=3000)
    parser.add_argument("--zones", type=int, help="run a planar slab of this many zones")
    parser.add_argument("--netcdf4", action="store_true", help="write the slab as netCDF-4")
    parser.add_argument("--time-dependent", action="store_true",
                        help="with --zones: a time-dependent run of a heated layer of that many zones")
    parser.add_argument("--nonlocal", dest="non_local", action="store_true",
                        help="with --zones: the slab with non-local populations (exodus_1d_nonlocal.spw)")
    parser.add_argument("--rz", type=int, help="run the R-Z short-characteristics example in this many zones squared")
    parser.add_argument("--unused-nodes", type=int, help="run the five-zone slab declaring this many nodes")
    parser.add_argument("--population-model", type=int, help="the workspace's population model (1: local)")
    parser.add_argument("--pie", type=int, nargs=2, metavar=("RINGS", "SECTORS"),
                        help="run the pie example on a quarter ring of this many rings and sectors")
    parser.add_argument("--lsp", type=int, metavar="CELLS",
                        help="run the LSP example on its carbon plasma in this many cells squared")
    parser.add_argument("--window", action="store_true",
                        help="stop the set-up window as it starts the run, counting from the click on Run")
    parser.add_argument("--x-display", action="store_true",
                        help="with --window: draw on the X display of DISPLAY, the progress window's image shown")
    parser.add_argument("--start-steps", action="store_true",
                        help="stop a run at each step of its start (needs --zones and --pie)")
    parser.add_argument("--phase-cost", action="store_true",
                        help="measure the time and peak memory of \"%s\" instead" % PHASE)
    parser.add_argument("--at", type=float, nargs="+", default=[0.2, 0.5, 1.0, 1.5, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0])
    parser.add_argument("--signal", choices=["TERM", "INT"], default="TERM", help="the signal sent (default TERM)")
    parser.add_argument("--after", help="count the delays from the first output line holding this text")
    parser.add_argument("--after-check", action="store_true",
                        help="count the delays from the end of the hydro file's check (the run's first child)")
    parser.add_argument("--window-state", nargs="+", choices=WINDOW_STATES, metavar="STATE",
                        help="signal the set-up window in these states instead: " + ", ".join(WINDOW_STATES))
    parser.add_argument("--starved", type=int, metavar="CPU",
                        help="run the batch program at nice 19 on this CPU beside %d busy loops" % STARVING_LOOPS)
    args = parser.parse_args()
    if args.x_display:
        WINDOW_PLATFORM[0] = "xcb"
    loops = []
    if args.starved is not None:
        PROGRAM_PREFIX.extend(["taskset", "-c", str(args.starved), "nice", "-n", "19"])
        loops = start_starving_loops(args.starved)
    try:
        measure(args)
    finally:
        for loop in loops:
            loop.kill()
            loop.wait()


def measure(args):
    with tempfile.TemporaryDirectory() as directory:
        if args.window_state:
            program = os.path.join(os.path.dirname(os.path.abspath(args.exe)), "tests", "app", "window_in_state")
            stop_signal = signal.Signals["SIG" + args.signal]
            for state in args.window_state:
                latency, status = window_signal_to_exit(program, directory, state, args, stop_signal)
                ended = f"not ended {WINDOW_WAIT_S} s later" if latency is None else f"ended {latency:6.3f} s later"
                print(f"{stop_signal.name} to the window, {state}: {ended}, status {status}", flush=True)
            return
        if args.start_steps:
            stop_signal = signal.Signals["SIG" + args.signal]
            for step, latency, status in start_step_stops(os.path.abspath(args.exe), directory, args, stop_signal):
                ended = f"not ended {WINDOW_WAIT_S} s later" if latency is None else f"ended {latency:6.3f} s later"
                print(f"{stop_signal.name} {step}: {ended}, status {status}", flush=True)
            return
        workspace = workspace_with_pixels(directory, args)
        if args.phase_cost:
            seconds, peak = phase_cost(os.path.abspath(args.exe), workspace, directory)
            took = "did not end" if seconds is None else f"took {seconds:.3f} s"
            print(f"\"{PHASE}\" {took}; peak memory {peak:.0f} MB", flush=True)
            return
        worst = 0.0
        stop_signal = signal.Signals["SIG" + args.signal]
        name = stop_signal.name
        # The window says when it clicks Run.
        after = "clicked_run" if args.window and not args.after_check else args.after
        for delay in args.at:
            latency, status, phase = signal_to_exit(os.path.abspath(args.exe), workspace, directory, delay,
                                                    after, stop_signal, args.after_check, args.window)
            if latency is None:
                print(f"{name} at {delay:5.2f} s: the run ended first, status {status}", flush=True)
                continue
            worst = max(worst, latency)
            if latency > WINDOW_GIVE_UP_S:
                phase = "killed, frozen"
            origin = " after the check" if args.after_check else (" after " + repr(after) if after else "")
            print(f"{name} at {delay:5.2f} s{origin}: ended {latency:6.3f} s later, status {status}, during \"{phase}\"",
                  flush=True)
        print(f"longest: {worst:.3f} s")


if __name__ == "__main__":
    main()
