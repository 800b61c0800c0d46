#pragma once

#include <memory>

struct EngineInputRecord;

// The engine as the simulation thread sees it: the copy of the run input and
// the three entry points of the run driver. Tests replace it with a script.
class RunEngine {
public:
    virtual ~RunEngine() = default;
    virtual void CopyInput(const EngineInputRecord& record) = 0;
    // True when the initialisation for `timeIndex` succeeded.
    virtual bool Initialize(int timeIndex) = 0;
    virtual void TimeStep(int timeIndex) = 0;
    virtual void TdepTimeStep(int step, bool computeSpectrum) = 0;
};

// Copies the record, run header included, into the engine's input storage.
void CopyRunInputToEngine(const EngineInputRecord& record);

// The engine's own run driver.
std::unique_ptr<RunEngine> MakeDriverRunEngine();
