// STAND-IN: storing the run input into the engine. Replaced by the issue
// "Storing the run input into the engine". Stores nothing; it only makes the
// one report of the detector store that a run's progress relies on: the
// number of detector pixels (information kind 18).

#include "engine/driver/engine_callbacks.h"
#include "engine/driver/los_services.h"
#include "engine/driver/store_input.h"

void store_workspace_input(std::int32_t /*mode*/)
{
    PostInfoMessageInt(18, "", detector_values().num_los);
}
