#include "app/run_engine.h"

#include "engine/driver/engine_input.h"
#include "engine/driver/run_driver.h"
#include "engine/driver/run_state.h"
#include "workspace/engine_input_record.h"

#include <cstdint>
#include <cstring>

static_assert(sizeof(RunHeader::run_name) == sizeof(engine_run_header_type::run_name));
static_assert(sizeof(RunHeader::run_directory) == sizeof(engine_run_header_type::run_directory));
static_assert(sizeof(RunHeader::workspace_copy_path) == sizeof(engine_run_header_type::workspace_copy_path));

void CopyRunInputToEngine(const EngineInputRecord& record)
{
    engine_input() = record;
    // The run driver still reads its own copy of the header.
    engine_run_header_type& header = engine_run_header();
    header.run_mode = record.run_header.run_mode;
    std::memcpy(header.run_name, record.run_header.run_name, sizeof header.run_name);
    std::memcpy(header.run_directory, record.run_header.run_directory, sizeof header.run_directory);
    std::memcpy(header.workspace_copy_path, record.run_header.workspace_copy_path,
                sizeof header.workspace_copy_path);
}

namespace {

class DriverRunEngine final : public RunEngine {
public:
    void CopyInput(const EngineInputRecord& record) override { CopyRunInputToEngine(record); }

    bool Initialize(int timeIndex) override
    {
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
