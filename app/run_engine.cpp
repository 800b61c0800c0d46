/*
 * Adapts the run interface to the engine driver's free functions: the record is assigned whole
 * into the storage engine_input() refers to, and the driver's integer status and flag are
 * converted from and to bool.
 */
#include "app/run_engine.h"

#include "engine/driver/run_driver.h"
#include "engine/runtime/engine_input.h"
#include "workspace/engine_input_record.h"

#include <cstdint>

void CopyRunInputToEngine(const EngineInputRecord& record)
{
    engine_input() = record;
}

namespace {

class DriverRunEngine final : public RunEngine {
public:
    void CopyInput(const EngineInputRecord& record) override { CopyRunInputToEngine(record); }

    bool Initialize(int timeIndex) override
    {
        // Initialisation reports only through this variable; 0 alone means success, and any other
        // value is reduced to false.
        std::int32_t status = 0;
        initialize_simulation(timeIndex, status);
        return status == 0;
    }

    void TimeStep(int timeIndex) override { run_time_step(timeIndex); }

    void TdepTimeStep(int step, bool computeSpectrum) override
    {
        run_tdep_time_step(step, computeSpectrum ? 1 : 0);
    }
};

}  // namespace

std::unique_ptr<RunEngine> MakeDriverRunEngine()
{
    return std::make_unique<DriverRunEngine>();
}
