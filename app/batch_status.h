#pragma once

#include "plot/unreportable_failure.h"

// Process statuses of a batch run.
inline constexpr int kBatchCompleted = 0;       // every time step completed
inline constexpr int kBatchCouldNotStart = 2;   // no or unusable workspace, missing files, refused overwrite
inline constexpr int kBatchStepFailed = 3;      // a time step failed or the run was aborted

// A failure that the program cannot report ends it as a failed step does.
static_assert(kUnreportableFailureStatus == kBatchStepFailed);
