#!/usr/bin/env python3
"""Checks the rules of one entry on what the compiler made: each rule names
the symbols (functions, constructors, classes of the C and C++ libraries and
of Qt) through which the program does a thing, and the objects that may
refer to them: the entry, and others each with its reason. Every other
product object that refers to one fails the check, whatever the source's
spelling: a name brought in by a using-declaration, a macro, a template
instantiated for the object, a mode in a variable.

Run as
  check_object_symbols.py RULE --objects LIST --build-dir DIR [--nm NM] [--readelf READELF]
prints every use outside the allowed objects and fails when there is one.

What reading symbols cannot tell, each rule's comment says; in short: a call
made through a virtual function of a base class (QIODevice::open on a QFile)
names no symbol of the derived class, and is seen by the symbols the object
needed to make the derived object (a QFile given its name); a slot called
by its name through Qt's meta-objects (invokeMethod(thread, "start")) names
no symbol at all; an object that may refer to a symbol for one use
(QFile::open for reading) may use it for any.
"""

import argparse
import re
import sys
from dataclasses import dataclass, field

from compiled_objects import add_object_arguments, read_objects, run_tool


@dataclass(frozen=True)
class Allowance:
    reason: str
    # A regular expression of the rule's symbols the object may refer to;
    # None for every one (an entry).
    symbols: str = None


@dataclass(frozen=True)
class Rule:
    what: str  # what a use outside the allowances does
    symbols: str  # a regular expression of the demangled symbols
    allowed: dict = field(default_factory=dict)  # object name -> Allowance
    # Only the symbols the object's code refers to (code_references), for
    # the virtual functions a class's table of them names without a call.
    from_code: bool = False


# Every thread the program starts goes through a guarded start, which turns
# a thread the system refuses into a message rather than the end of the
# program. A start needs the system's or the library's start: the C
# library's, std::thread's (std::jthread and std::async's launch too), a
# QThread's, a Qt pool's. Tests start threads of their own freely and are
# not product objects.
THREAD_STARTS = Rule(
    what="starts a thread outside a guarded start",
    symbols=r"^(pthread_create|thrd_create)$|^std::thread::_M_start_thread\(|^QThread::start\("
    r"|^QThreadPool::(start|tryStart|startOnReservedThread)\(|^QtConcurrent::",
    allowed={
        "plot/started_thread.cpp": Allowance(
            "StartThread (plot/started_thread.h), the guarded start of the set-up program, the plotting "
            "library and the viewer"),
        "engine/state/engine_workers.cpp": Allowance(
            "the engine's workers, whose pool runs a team with the workers it could start, a refused start "
            "caught there", r"^std::thread::_M_start_thread\("),
        "app/progress_controller.cpp": Allowance(
            "the simulation's QThread (app/simulation_thread.h), whose one start looks whether the thread "
            "runs and reports ThreadNotStartedText", r"^QThread::start\("),
        "plot/toolkit_painting_threads.cpp": Allowance(
            "the threads of Qt's global pool, which Qt's painting uses: each asked for only after StartThread "
            "has started one in its place, the first refusal ending the starts", r"^QThreadPool::start\("),
    },
)

# No code of ours runs on Qt's thread pools: the thread-sanitizer build has
# the sanitizer ignore their threads, which must run Qt's own work only.
QT_POOL = Rule(
    what="runs work on a Qt thread pool, whose threads the thread sanitizer ignores",
    symbols=r"^QThreadPool::|^QRunnable::|^(vtable|typeinfo) for QRunnable$|^QtConcurrent::",
    allowed={
        "plot/toolkit_painting_threads.cpp": Allowance(
            "configures Qt's global pool for Qt's own painting (its threads started once and kept); the tasks "
            "it hands the pool for that wait and do nothing else"),
    },
)

# Every file the program writes goes through one entry, FileReplacement
# (files/file_replacement.h), which follows the file's chain of links,
# writes it whole or not at all and keeps what else shares it; the engine
# writes the run's own files through its units. A write needs an opening of
# a named file or a change of a folder's entries: the C library's and the
# system's openings, C++'s file streams, netCDF's, Qt's files made with a
# name, its saves and writers of images, documents and PDF files to a path,
# copies, renames, truncations and temporary files made beside another.
# Writing through a file descriptor, a FILE or a device that one of the
# allowed objects opened (write, fwrite, QImage::save to a QIODevice) is not
# a new opening and is not looked at.
#
# Most openings open for reading too, and the mode is a value, not a
# symbol: the readers below may refer to their reading's symbols. What the
# list lets through is a write made in one of these objects with the symbols
# allowed to it: a QFile of a reader opened for writing, a stream of a
# reader opened for output; no other symbol of a write.
FILE_READER = r"^QFile::(QFile\(QString const&|open\(QFlags)"
STREAM_READER = r"^std::basic_filebuf<.*>::open\("
NETCDF_READER = r"^nc_open$"

FILE_WRITES = Rule(
    what="opens or replaces a file outside FileReplacement (files/file_replacement.h)",
    symbols=r"^(fopen|fopen64|freopen|freopen64|open|open64|openat|openat64|__open_2|__open64_2"
    r"|__openat_2|__openat64_2|creat|creat64|truncate|truncate64|rename|renameat|renameat2"
    r"|link|linkat|mkstemp|mkstemp64|mkostemp|mkostemp64|mkstemps|mkostemps"
    r"|nc_create|nc__create|nc_open|nc__open)$"
    r"|^std::basic_o?fstream<|^std::basic_filebuf<.*>::open\("
    r"|^std::filesystem::(copy|copy_file|rename|resize_file)\("
    r"|^QSaveFile::|^QTemporaryFile::|^QLockFile::|^QSettings::"
    r"|^QFile::QFile\(QString const&|^QFile::(setFileName|open|rename|copy|link|resize)\(|^QDir::rename\("
    r"|^(QImage|QPixmap)::save\(QString const&|^(QImageWriter|QTextDocumentWriter)::setFileName\("
    r"|^QImageWriter::QImageWriter\(QString const&|^QPdfWriter::QPdfWriter\(QString const&"
    r"|^QTextDocumentWriter::QTextDocumentWriter\(QString const&|^QPrinter::setOutputFileName\(",
    allowed={
        "files/file_replacement.cpp": Allowance("the entry"),
        "engine/state/fortran_units.cpp": Allowance(
            "the engine's units: the run's result files in its run directory, and the files it reads",
            r"^open$"),
        "engine/los/grid_failure.cpp": Allowance(
            "the engine's report of a failed grid (veds.errors) in the run directory",
            r"^std::basic_(ofstream<|filebuf<.*>::open\()"),
        "engine/los/volume_element_dataset.cpp": Allowance(
            "the engine's debugging output of the volume elements (veds.debug) in the run directory",
            STREAM_READER),
        "engine/atomic/emitter_data_file.cpp": Allowance("reads the emitter data file", STREAM_READER),
        "engine/hydro/lsp_text_reader.cpp": Allowance("reads an LSP text mesh", STREAM_READER),
        "engine/hydro/netcdf_classic_check.cpp": Allowance("reads a classic netCDF file's header", STREAM_READER),
        "engine/hydro/netcdf_file_check.cpp": Allowance("reads a netCDF file's first bytes", STREAM_READER),
        "engine/hydro/netcdf_openings.cpp": Allowance(
            "opens a netCDF file for the EXODUS readers and the check of their reads (NC_NOWRITE)", NETCDF_READER),
        "engine/los/response_functions.cpp": Allowance("reads a detector's response functions", STREAM_READER),
        "engine/radtrans/source_text_file.cpp": Allowance("reads a source's text file", STREAM_READER),
        "app/preferences_dialog_impl.cpp": Allowance("reads the preferences file", FILE_READER),
        "app/run_input.cpp": Allowance("reads the run's workspace copy", FILE_READER),
        "app/workspace_file_read.cpp": Allowance("reads a workspace file", FILE_READER),
        "plot/graph_menu_file.cpp": Allowance("reads a graph file (Open Graph)", FILE_READER),
        "plot/help_list_file.cpp": Allowance("reads a help window's list", FILE_READER),
        "plot/opengl_driver_threads.cpp": Allowance(
            "reads the names and states of the process's threads (/proc/self/task)", FILE_READER),
        "plot/plot_template.cpp": Allowance("reads a plot template", FILE_READER),
        "plot/print_target.cpp": Allowance(
            "names the PDF file a print goes to; the print job (plot/print_job.cpp) writes it through "
            "FileReplacement", r"^QPrinter::setOutputFileName\("),
        "setup/column_file_reader.cpp": Allowance("reads a column data file", FILE_READER),
        "setup/file_column_selector_impl.cpp": Allowance("reads a column data file's columns", FILE_READER),
        "viewer/regular_file.cpp": Allowance("reads a run's result file, opened O_RDONLY",
                                             r"^open$|^QFile::open\(int, "),
    },
)

# Windows are placed by the frame the platform reports (WindowFrame and
# FramedGeometry, plot/on_screen_placement.h), never by the widget's, which
# a window manager that frames a window where it stands leaves without its
# frame. The platform window's own frame (QWindow::frameGeometry) is the
# platform's. Not read: QWidget::pos, x and y, which hold the frame of a
# window too and the placement of every child widget.
WINDOW_FRAMES = Rule(
    what="takes a window's frame from the widget, which may not know it yet",
    symbols=r"^QWidget::(frameGeometry|frameSize)\(",
    allowed={
        "plot/on_screen_placement.cpp": Allowance("the entry: WindowFrame and FramedGeometry"),
    },
)

# Every program the programs start goes through StartWithDefaultSignals or
# StartProgramOnItsOwn (plot/program_start.h), which give it every signal at
# its default action and none blocked: an exec keeps what its starter
# ignores, and ours ignore SIGXFSZ. A start needs Qt's process start, the
# desktop's opener or the system's fork, spawn and exec. Let through: a
# start in an allowed object that skips the reset.
PROGRAM_STARTS = Rule(
    what="starts a program outside plot/program_start.h, which resets its signals",
    symbols=r"^QProcess::(start|startDetached|startCommand|execute)\(|^QDesktopServices::openUrl\("
    r"|^(fork|vfork|posix_spawn|posix_spawnp|execl|execlp|execle|execv|execvp|execvpe|execve|system|popen)$",
    allowed={
        "plot/program_start.cpp": Allowance("the entry"),
        "app/netcdf_check_process.cpp": Allowance(
            "the netCDF-4 checking process, given StartWithDefaultSignals before its start",
            r"^QProcess::start\("),
    },
)

# The netCDF library guards none of its tables, so every call into it goes
# through netcdf_call (engine/hydro/netcdf_library_calls.h), which lets one
# thread in at a time. Its text of a status keeps no table and may be asked
# anywhere. Let through: a call in an allowed object that skips netcdf_call.
NETCDF_CALLS = Rule(
    what="calls the netCDF library outside the readers that call it one thread at a time",
    symbols=r"^nc_(?!strerror$)[a-z_0-9]+$",
    allowed={
        "engine/hydro/exodus_file.cpp": Allowance("the readers' calls, each through netcdf_call"),
        "engine/hydro/netcdf_openings.cpp": Allowance("the opening and closing of a file, through netcdf_call"),
        "engine/hydro/netcdf_dimension_lengths.cpp": Allowance("the lengths of dimensions, through netcdf_call"),
        "engine/hydro/hdf5_variable_reads.cpp": Allowance("the type of a variable, through netcdf_call"),
        "engine/hydro/netcdf_check_read.cpp": Allowance("the checking process's walk, through netcdf_call"),
    },
)

# Every modal dialog, file chooser, question, popup menu (run or only
# shown) and drag of both programs runs through the plotting library's one
# entry (plot/blocking_calls.h; the set-up program's CurrentUserDialogs,
# app/user_dialogs.h, runs its boxes through it), which answers as cancelled
# once the program is asked to end: the request is answered inside the
# dialog's own event loop, and an answer given after it must start nothing.
# A dialog's exec names its symbol when it is called on the dialog itself;
# called through a pointer or a reference, or from the dialog's own member
# function, it is a virtual call and names none: those are found by
# reading the code. The table of virtual functions of every dialog class of
# ours names the exec it inherits, so only the code's references are read.
DIALOG_RUNS = Rule(
    what="waits on the user outside plot/blocking_calls.h, which starts nothing once the program is asked to end",
    symbols=r"^(QDialog|QMessageBox|QPrintDialog|QPageSetupDialog)::exec\(\)|^QMenu::(exec|popup)\(|^QDrag::exec\("
    r"|^QFileDialog::(get\w+|saveFileContent)\("
    r"|^QMessageBox::(question|warning|information|critical|about|aboutQt)\("
    r"|^QColorDialog::getColor\(|^QFontDialog::getFont\(|^QInputDialog::get\w+\(",
    allowed={
        "plot/blocking_calls.cpp": Allowance("the entry"),
    },
    from_code=True,
)

RULES = {
    "dialog_runs": DIALOG_RUNS,
    "netcdf_calls": NETCDF_CALLS,
    "thread_starts": THREAD_STARTS,
    "qt_pool": QT_POOL,
    "file_writes": FILE_WRITES,
    "window_frames": WINDOW_FRAMES,
    "program_starts": PROGRAM_STARTS,
}


def undefined_symbols(objects, nm):
    """Each object's undefined symbols, demangled: {object path: [symbol]}."""
    output = run_tool([nm, "--demangle", "--undefined-only", "--print-file-name", *[o.path for o in objects]])
    symbols = {obj.path: [] for obj in objects}
    for line in output.splitlines():
        path, _, rest = line.partition(":")
        if path in symbols:
            symbols[path].append(rest.strip().removeprefix("U ").strip())
    return symbols


def code_references(objects, readelf):
    """Each object's symbols referred to from its code, demangled: the
    relocations of its executable sections (.text and a section of its own
    for each inline function), not those of its data, such as a class's
    table of virtual functions: {object path: [symbol]}."""
    paths = [o.path for o in objects]
    output = run_tool([readelf, "--relocs", "--wide", "--demangle", *paths])
    symbols = {path: [] for path in paths}
    current = paths[0] if len(paths) == 1 else None
    in_code = False
    for line in output.splitlines():
        if line.startswith("File: "):
            current = line.removeprefix("File: ").strip()
        elif line.startswith("Relocation section "):
            in_code = line.split("'")[1].startswith((".rela.text", ".rel.text"))
        elif in_code and current in symbols:
            columns = line.split(None, 4)
            if len(columns) == 5 and columns[0][0] in "0123456789abcdef":
                symbols[current].append(re.sub(r" [+-] \w+$", "", columns[4]))
    return symbols


def referred_symbols(rule, objects, undefined, readelf):
    """The symbols of each object that the rule reads: its undefined ones,
    or for a rule of the code's references those of the objects whose
    undefined symbols name one of the rule's (the relocations of a build's
    every object are over a gigabyte, mostly of debugging information)."""
    if not rule.from_code:
        return undefined
    pattern = re.compile(rule.symbols)
    candidates = [obj for obj in objects if any(pattern.search(symbol) for symbol in undefined[obj.path])]
    code = code_references(candidates, readelf) if candidates else {}
    return {obj.path: code.get(obj.path, []) for obj in objects}


def violations(rule, objects, symbols):
    """{object name: [symbol]} of the objects outside the rule's allowed ones
    that refer to one of its symbols."""
    pattern = re.compile(rule.symbols)
    found = {}
    for obj in objects:
        allowance = rule.allowed.get(obj.name)
        if allowance is not None and allowance.symbols is None:
            continue
        allowed = re.compile(allowance.symbols) if allowance is not None else None
        used = sorted({symbol for symbol in symbols[obj.path]
                       if pattern.search(symbol) and not (allowed and allowed.search(symbol))})
        if used:
            found[obj.name] = used
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("rule", choices=sorted(RULES))
    add_object_arguments(parser)
    parser.add_argument("--nm", default="nm")
    parser.add_argument("--readelf", default="readelf")
    arguments = parser.parse_args()
    rule = RULES[arguments.rule]
    objects = read_objects(arguments.objects, arguments.build_dir)
    symbols = referred_symbols(rule, objects, undefined_symbols(objects, arguments.nm), arguments.readelf)
    found = violations(rule, objects, symbols)
    for name, used in sorted(found.items()):
        for symbol in used:
            print(f"{name}: {rule.what}: {symbol}")
    if found:
        sys.exit(f"{len(found)} object(s) {rule.what}")
    print(f"None of the {len(objects)} product objects {rule.what}; allowed:")
    for name, allowance in sorted(rule.allowed.items()):
        print(f"  {name}: {allowance.symbols or 'all'}: {allowance.reason}")


if __name__ == "__main__":
    main()
