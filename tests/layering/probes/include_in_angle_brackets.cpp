// The engine's driver, included in angle brackets.
#include <engine/driver/run_parameters.h>

void ProbeIncludeInAngleBrackets()
{
    init2();
}
