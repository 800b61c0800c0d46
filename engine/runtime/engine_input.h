#pragma once
// The engine's copy of the run input. The simulation thread copies the
// record into it group by group before the engine's initialisation; the
// store of the run input pads its texts in place and reads it. Its run
// header (run mode, run name, run directory, workspace-copy path) is the
// one the run driver reads in set_run_parameters.

struct EngineInputRecord;

EngineInputRecord& engine_input();
