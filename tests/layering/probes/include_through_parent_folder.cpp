// The engine's driver, included through the folder above plot/.
#include "../engine/driver/run_parameters.h"

void ProbeIncludeThroughParentFolder()
{
    init2();
}
