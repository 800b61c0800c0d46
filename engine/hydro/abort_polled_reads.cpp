#include "engine/hydro/abort_polled_reads.h"

namespace {

thread_local abort_poll* reads_poll = nullptr;

}  // namespace

abort_polled_reads::abort_polled_reads() : outer_(reads_poll) { reads_poll = &poll_; }

abort_polled_reads::~abort_polled_reads() { reads_poll = outer_; }

abort_poll* polled_reads() { return reads_poll; }
