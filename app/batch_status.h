#pragma once

// Process statuses of a batch run.
inline constexpr int kBatchCompleted = 0;       // every time step completed
inline constexpr int kBatchCouldNotStart = 2;   // no or unusable workspace, missing files, refused overwrite
inline constexpr int kBatchStepFailed = 3;      // a time step failed or the run was aborted
