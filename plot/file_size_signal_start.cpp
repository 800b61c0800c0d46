// A write past the process's limit on the size of a file (ulimit -f, a
// queue system's limit) raises SIGXFSZ, whose default action ends the
// program without a word and leaves the file cut at the limit. Ignored, the
// write fails instead with EFBIG ("File too large"), which every writer
// reports as it reports a full disk: a batch run's step fails naming the
// file (status 3), the viewer says why and keeps the old file. So the
// signal is ignored at the program's start, before any library initialises
// or anything is written, in every program that links this library (the
// set-up program, in batch and in its window, and the viewer). The programs
// they start get it back at its default action (plot/program_start.h).
//
// Nothing calls into this file: every program that links the library pulls
// it in by the symbol its link options name (plot/CMakeLists.txt).

#include <csignal>

namespace {

// Called by the dynamic loader before the initialiser of any library.
__attribute__((no_sanitize("address", "thread", "undefined"))) void ignore_file_size_signal(int, char**, char**)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace

// The loader's entry, by a name of the program's own symbol table that the
// library's link options can ask for.
extern "C" {
extern void (*const didevod_ignore_file_size_signal_at_start)(int, char**, char**);
}

__attribute__((section(".preinit_array"), used)) void (*const didevod_ignore_file_size_signal_at_start)(
    int, char**, char**) = &ignore_file_size_signal;
