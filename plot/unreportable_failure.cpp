/*
 * Writes a last message straight to standard output and ends the process. EndOnUnreportableFailure
 * must run while an exception is being handled, because it rethrows that exception to learn its
 * type; EndAsMemoryRanOut needs none.
 */
#include "plot/unreportable_failure.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include <unistd.h>

namespace {

constexpr char kMemoryRanOutText[] = "\nMemory allocation error.\n";

void WriteText(const char* text) noexcept
{
    for (std::size_t left = std::strlen(text); left > 0;) {
        // write may take only part of the text, so the loop goes on from where it stopped, and
        // gives up on an error.
        const ssize_t written = write(STDOUT_FILENO, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

// What standard output's buffer holds goes first, unless another thread is
// printing: waiting for it could wait for ever.
void FlushStandardOutputIfFree() noexcept
{
    if (ftrylockfile(stdout) != 0)
        return;
    fflush_unlocked(stdout);
    funlockfile(stdout);
}

void ReportHandledException() noexcept
{
    try {
        // bad_alloc derives from std::exception, so its handler has to come first.
        throw;
    } catch (const std::bad_alloc&) {
        WriteText(kMemoryRanOutText);
    } catch (const std::exception& failure) {
        WriteText("\nException reported: \n  ");
        WriteText(failure.what());
        WriteText("\n");
    } catch (...) {
        WriteText("\nException reported: \n  an unknown failure\n");
    }
}

}  // namespace

void EndOnUnreportableFailure() noexcept
{
    FlushStandardOutputIfFree();
    ReportHandledException();
    // _exit skips destructors, exit handlers and the flushing of stdio buffers.
    _exit(kUnreportableFailureStatus);
}

void EndAsMemoryRanOut() noexcept
{
    FlushStandardOutputIfFree();
    WriteText(kMemoryRanOutText);
    _exit(kUnreportableFailureStatus);
}
