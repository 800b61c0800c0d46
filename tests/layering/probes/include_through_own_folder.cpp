// The engine's driver, included through plot/ and back out of it.
#include "plot/../engine/driver/run_parameters.h"

void ProbeIncludeThroughOwnFolder()
{
    init2();
}
