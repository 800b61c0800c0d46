/*
 * Holds one script object, built on first use and reset by assignment, so references to it stay
 * valid.
 */
#include "engine/driver/standin_script.h"

standin_script_type& standin_script()
{
    static standin_script_type script;
    return script;
}

void reset_standin_script()
{
    standin_script() = standin_script_type{};
}
